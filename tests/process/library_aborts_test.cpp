#include "process/library_aborts.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace yule {
namespace {

constexpr int kCode = 9;

// Leaves the process less address space than AbortsAsOutOfMemory asks of
// a fault: a little more than it takes now.
void LeaveNoRoom() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                       AbortsAsOutOfMemory::kFaultRoom / 4;
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

TEST(AbortsAsOutOfMemoryDeathTest, AnAbortEndsAsOutOfMemory) {
  EXPECT_EXIT(
      {
        const AbortsAsOutOfMemory guard("lib: out of memory\n", kCode);
        abort();
      },
      ::testing::ExitedWithCode(kCode), "^lib: out of memory\n$");
}

TEST(AbortsAsOutOfMemoryDeathTest, AFaultWithoutRoomEndsAsOutOfMemory) {
  EXPECT_EXIT(
      {
        const AbortsAsOutOfMemory guard("lib: out of memory\n", kCode,
                                        /*faults_when_full=*/true);
        LeaveNoRoom();
        raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(kCode), "^lib: out of memory\n$");
}

// The action from before the guard meets a fault with room left: here the
// default one (a sanitizer's handler would end the process otherwise).
TEST(AbortsAsOutOfMemoryDeathTest, AFaultWithRoomLeftStaysAFault) {
  EXPECT_EXIT(
      {
        signal(SIGSEGV, SIG_DFL);
        const AbortsAsOutOfMemory guard("lib: out of memory\n", kCode,
                                        /*faults_when_full=*/true);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(AbortsAsOutOfMemoryDeathTest, AFaultIsLeftAloneUnlessAsked) {
  EXPECT_EXIT(
      {
        signal(SIGSEGV, SIG_DFL);
        const AbortsAsOutOfMemory guard("lib: out of memory\n", kCode);
        LeaveNoRoom();
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace yule
