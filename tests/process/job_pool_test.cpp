/*
 * Checks that Wait returns only after the submitted jobs have run and that a job's exception
 * reaches the caller, with zero threads as well as several.
 */
#include "process/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace yule {
namespace {

TEST(JobPoolTest, EveryJobHasRunWhenWaitReturns) {
  for (unsigned threads : {0u, 1u, 3u}) {
    std::atomic<int> sum = 0;
    JobPool pool(threads);
    for (int i = 1; i <= 100; ++i) pool.Submit([&sum, i] { sum += i; });
    pool.Wait();
    EXPECT_EQ(sum, 5050) << threads;
  }
}

TEST(JobPoolTest, AFailedJobsErrorComesBackToTheCaller) {
  for (unsigned threads : {0u, 2u}) {
    JobPool pool(threads);
    bool thrown = false;
    // Submit and Wait share the try block, so the error may come out of either.
    try {
      pool.Submit([] { throw std::runtime_error("disk full"); });
      pool.Wait();
    } catch (const std::runtime_error& error) {
      thrown = true;
      EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_TRUE(thrown) << threads;
  }
}

}  // namespace
}  // namespace yule
