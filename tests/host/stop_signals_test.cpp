#include "host/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace yule {
namespace {

struct sigaction ActionOf(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action;
}

TEST(StopSignalsTest, CatchesEachSignalWithoutRestartingBlockedCalls) {
  for (const int signal : StopSignals::kSignals) {
    const StopSignals signals;
    EXPECT_EQ(signals.raised(), 0);
    const struct sigaction installed = ActionOf(signal);
    EXPECT_NE(installed.sa_handler, SIG_DFL) << SignalName(signal);
    EXPECT_EQ(installed.sa_flags & SA_RESTART, 0) << SignalName(signal);
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(signals.raised(), signal);
  }
}

TEST(StopSignalsTest, AfterTheFirstSignalASecondEndsTheProcessAtOnce) {
  {
    const StopSignals signals;
    ASSERT_EQ(raise(SIGUSR2), 0);
    ASSERT_EQ(raise(SIGPIPE), 0);  // ignored now: kept as the first
    EXPECT_EQ(signals.raised(), SIGUSR2);
    for (const int signal : StopSignals::kSignals) {
      EXPECT_EQ(ActionOf(signal).sa_handler,
                signal == SIGPIPE ? SIG_IGN : SIG_DFL)
          << SignalName(signal);
    }
    EXPECT_EXIT(raise(SIGTERM), ::testing::KilledBySignal(SIGTERM), "");
  }
  // The actions from before come back with the object.
  EXPECT_EQ(ActionOf(SIGTERM).sa_handler, SIG_DFL);
  const StopSignals again;
  EXPECT_EQ(again.raised(), 0);
}

TEST(StopSignalsTest, NamesTheSignals) {
  EXPECT_EQ(SignalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(SignalName(SIGPIPE), "SIGPIPE");
  EXPECT_EQ(SignalName(SIGSEGV), "a signal");
}

}  // namespace
}  // namespace yule
