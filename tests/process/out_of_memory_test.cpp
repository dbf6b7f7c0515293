// The last-resort terminate handler: what it ends as out of memory, and
// what it leaves to the usual report and abort.
#include "process/out_of_memory.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

namespace yule {
namespace {

constexpr int kCode = 7;

[[noreturn]] void Handler() { TerminateAsOutOfMemory("prog", kCode); }

template <typename Error>
[[noreturn]] void Throw(const Error& error) {
  throw error;
}

// std::terminate through the handler, with `error` as the exception in
// flight (a noexcept function cannot pass it on).
template <typename Error>
void TerminateWith(const Error& error) {
  std::set_terminate(Handler);
  [&]() noexcept { Throw(error); }();
}

TEST(TerminateAsOutOfMemoryDeathTest, AFailedAllocationEndsAsOutOfMemory) {
  EXPECT_EXIT(TerminateWith(std::bad_alloc()), ::testing::ExitedWithCode(kCode),
              "^prog: out of memory\n$");
}

TEST(TerminateAsOutOfMemoryDeathTest, AThreadWithNoResourcesIsOutOfMemory) {
  EXPECT_EXIT(TerminateWith(std::system_error(std::make_error_code(
                  std::errc::resource_unavailable_try_again))),
              ::testing::ExitedWithCode(kCode), "^prog: out of memory\n$");
}

TEST(TerminateAsOutOfMemoryDeathTest, AnyOtherExceptionStaysAFault) {
  EXPECT_EXIT(TerminateWith(std::runtime_error("a fault")),
              ::testing::KilledBySignal(SIGABRT),
              "terminate called after throwing an instance of "
              "'std::runtime_error'");
  EXPECT_EXIT(TerminateWith(std::system_error(
                  std::make_error_code(std::errc::invalid_argument))),
              ::testing::KilledBySignal(SIGABRT), "std::system_error");
}

// With memory to spare, a terminate with no exception (a thread left
// joinable, say) did not come from a failed allocation.
TEST(TerminateAsOutOfMemoryDeathTest, NoExceptionWithMemoryLeftStaysAFault) {
  EXPECT_EXIT(
      {
        std::set_terminate(Handler);
        std::terminate();
      },
      ::testing::KilledBySignal(SIGABRT),
      "terminate called without an active exception");
}

TEST(CannotAllocateTest, TellsWhatCannotBeHad) {
  EXPECT_FALSE(CannotAllocate(4096));
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends a request it cannot meet";
#endif
  EXPECT_TRUE(CannotAllocate(SIZE_MAX / 2));
}

}  // namespace
}  // namespace yule
