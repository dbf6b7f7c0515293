// The yule program under a real limit on its address space, without a
// display (SDL's dummy video driver): the show's own thread needs room for
// its stack, so between the first start and the first success lies a span
// of 8 MiB where every run fails to start that thread.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>

#include "apps/yule_process.h"
#include "support/memory_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::LimitedEnd;
using testing::LimitedOutcome;

TEST(YuleMemoryTest, ARealMemoryLimitEndsInOrder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  testing::TempDir dir;
  dir.CopyAllData();
  // Once the show's thread runs, SIGTERM ends the show as a quit key does.
  const testing::LimitedProgram program{
      .program = YULE_BINARY_DIR "/yule",
      .args = {"--data", "."},
      .dir = dir.path(),
      .environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
      .signal_when_threaded = SIGTERM};
  int out_of_memory = 0;
  testing::ScanRisingLimits({.fine = 64, .beyond = 8192}, [&](rlim_t kib) {
    const LimitedEnd end = testing::RunUnderLimit(program, kib);
    if (testing::EndedInLoader(end)) return LimitedOutcome::kNotStarted;
    if (end.code == 0) {
      EXPECT_EQ(end.err, "") << kib;
      EXPECT_NE(end.out.find("Merry Christmas"), std::string::npos) << kib;
      return LimitedOutcome::kSucceeded;
    }
    if (end.code == 203) {
      EXPECT_EQ(end.err, "Runtime error 203: heap overflow\n") << kib;
    } else {
      EXPECT_EQ(end.code, 1) << kib << ": " << end.err;
      EXPECT_EQ(end.err, "yule: out of memory\n") << kib;
      ++out_of_memory;
    }
    return LimitedOutcome::kFailed;
  });
  EXPECT_GT(out_of_memory, 0);
}

// On a real display the window's libraries start under the limit: SDL,
// Xlib and the GL driver abort or fault on some failed allocations and
// call others a missing driver. On Xvfb with Mesa's software GL, SDL
// faulted at the first two limits and found no render driver at the
// others; elsewhere these may fall on other failures, which end the same.
TEST(YuleMemoryTest, OpeningTheWindowWithoutRoomIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  if (std::optional<std::string> missing = testing::MissingDisplay()) {
    GTEST_SKIP() << *missing;
  }
  testing::TempDir dir;
  dir.CopyAllData();
  // A show that did start ends as a quit key ends it.
  const testing::LimitedProgram program{.program = YULE_BINARY_DIR "/yule",
                                        .args = {"--no-wait", "--data", "."},
                                        .dir = dir.path(),
                                        .environment = {},
                                        .signal_when_threaded = SIGTERM};
  int ended = 0;
  for (rlim_t kib : {24576, 24704, 25600, 28672}) {
    const LimitedEnd end = testing::RunUnderLimit(program, kib);
    // The dynamic loader found no room for a library: nothing ran.
    if (end.code == 127) continue;
    EXPECT_EQ(end.code, 1) << kib << ": " << end.err;
    EXPECT_EQ(end.err, "yule: out of memory\n") << kib;
    ++ended;
  }
  EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace yule
