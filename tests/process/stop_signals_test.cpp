#include "process/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "process/stop_cleanup.h"
#include "support/default_signals.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct sigaction ActionOf(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action;
}

// The wait status of `child` run in a process of its own, which ends with
// exit code 0 when `child` returns.
int StatusOf(const std::function<void()>& child) {
  const pid_t pid = fork();
  if (pid == 0) {
    child();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

class StopSignalsTest : public ::testing::Test {
 protected:
  const testing::DefaultSignals defaults_;
};

TEST_F(StopSignalsTest, CatchesEachSignalWithoutRestartingBlockedCalls) {
  for (const int signal : StopSignals::kSignals) {
    const StopSignals signals;
    EXPECT_EQ(signals.raised(), 0);
    const struct sigaction installed = ActionOf(signal);
    EXPECT_NE(installed.sa_handler, SIG_DFL) << SignalName(signal);
    EXPECT_EQ(installed.sa_flags & SA_RESTART, 0) << SignalName(signal);
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(signals.raised(), signal);
  }
  // The actions from before come back with the object.
  EXPECT_EQ(ActionOf(SIGTERM).sa_handler, SIG_DFL);
}

// As nohup leaves HUP, and a shell INT and QUIT for a background job.
TEST_F(StopSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const int signal : StopSignals::kSignals) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signal, &ignore, nullptr);
    {
      const StopSignals signals;
      EXPECT_EQ(ActionOf(signal).sa_handler, SIG_IGN) << SignalName(signal);
      ASSERT_EQ(raise(signal), 0);
      EXPECT_EQ(signals.raised(), 0) << SignalName(signal);
    }
    EXPECT_EQ(ActionOf(signal).sa_handler, SIG_IGN) << SignalName(signal);
  }
}

// The same signal twice, as a closing terminal sends two hang-ups: the
// second removes the tracked temporaries, a file and a folder of more
// entries than one read of a folder gives, and ends the process killed by
// that signal. A broken pipe between them is ignored.
TEST_F(StopSignalsTest, ASecondSignalRemovesTheTemporariesAndKills) {
  for (const int signal : StopSignals::kSignals) {
    if (signal == SIGPIPE) continue;
    TempDir dir;
    dir.Write("staged.gif", "GIF89a");
    dir.Write("kept.txt", "mine");
    const fs::path folder = dir.path() / ".yule-frames";
    fs::create_directory(folder);
    for (int i = 0; i < 500; ++i) {
      dir.Write(".yule-frames/" + std::to_string(100000 + i) + ".png", "png");
    }
    const int status = StatusOf([&] {
      const StopSignals signals;
      const RemovedOnStop file(dir.path() / "staged.gif",
                               RemovedOnStop::Kind::kFile);
      const RemovedOnStop frames(folder, RemovedOnStop::Kind::kFolder);
      raise(signal);
      raise(SIGPIPE);
      if (signals.raised() != signal) _exit(3);
      raise(signal);
      _exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << SignalName(signal) << " " << status;
    EXPECT_EQ(WTERMSIG(status), signal) << SignalName(signal);
    EXPECT_FALSE(fs::exists(dir.path() / "staged.gif")) << SignalName(signal);
    EXPECT_FALSE(fs::exists(folder)) << SignalName(signal);
    EXPECT_TRUE(fs::exists(dir.path() / "kept.txt")) << SignalName(signal);
  }
}

// A temporary that is in place (released) stays; a link where a staged
// folder was is not followed; a tracked name that is gone costs nothing.
TEST_F(StopSignalsTest, ASecondSignalRemovesOnlyWhatIsStillTracked) {
  TempDir dir;
  dir.Write("done.gif", "GIF89a");
  fs::create_directory(dir.path() / "elsewhere");
  dir.Write("elsewhere/000001.png", "png");
  fs::create_directory_symlink("elsewhere", dir.path() / ".yule-link");
  const int status = StatusOf([&] {
    const StopSignals signals;
    RemovedOnStop done(dir.path() / "done.gif", RemovedOnStop::Kind::kFile);
    done.Release();
    const RemovedOnStop link(dir.path() / ".yule-link",
                             RemovedOnStop::Kind::kFolder);
    const RemovedOnStop gone(dir.path() / ".yule-gone",
                             RemovedOnStop::Kind::kFile);
    raise(SIGINT);
    raise(SIGTERM);
    _exit(4);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(fs::exists(dir.path() / "done.gif"));
  EXPECT_TRUE(fs::exists(dir.path() / "elsewhere/000001.png"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / ".yule-link"));
}

TEST_F(StopSignalsTest, NamesTheSignals) {
  EXPECT_EQ(SignalName(SIGHUP), "SIGHUP");
  EXPECT_EQ(SignalName(SIGPIPE), "SIGPIPE");
  EXPECT_EQ(SignalName(SIGSEGV), "a signal");
}

}  // namespace
}  // namespace yule
