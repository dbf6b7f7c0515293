// yule-render as a process: closed and broken standard streams, signals in
// the middle of a render, a real memory limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "process/stop_signals.h"
#include "support/default_signals.h"
#include "support/memory_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::ReadGif;
using testing::TempDir;

enum class Stdout { kFile, kClosed, kBrokenPipe };

fs::path Program() { return fs::path(YULE_BINARY_DIR) / "yule-render"; }

// yule-render started in `dir`; standard error goes to dir/err.txt and
// standard output as `mode` says (dir/out.txt for a file).
class RenderChild {
 public:
  // `ignored`: signals the child starts with ignored, as nohup or a
  // shell's background job leaves them.
  RenderChild(const fs::path& dir, const std::vector<std::string>& args,
              Stdout mode, const std::vector<int>& ignored = {})
      : dir_(dir) {
    int pipe_ends[2] = {-1, -1};
    if (mode == Stdout::kBrokenPipe && pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const testing::DefaultSignals defaults;
      for (const int signal : ignored) {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigaction(signal, &action, nullptr);
      }
      Exec(args, mode, pipe_ends);
    }
    // No reader is left on the pipe.
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
  }
  RenderChild(const RenderChild&) = delete;
  RenderChild& operator=(const RenderChild&) = delete;
  ~RenderChild() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  // The exit code (128 + N when killed by signal N), or nothing after
  // `timeout`.
  std::optional<int> Wait(milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        Record(status);
      } else {
        std::this_thread::sleep_for(milliseconds(2));
      }
    }
    return status_;
  }
  // After Wait: whether a signal ended it, rather than an exit.
  bool killed() const { return killed_; }
  // Stops it with SIGSTOP, once it has stopped (or ended): signals sent now
  // wait for Continue, and nothing of its own runs before they are handled.
  bool Stop() {
    kill(pid_, SIGSTOP);
    int status = 0;
    if (waitpid(pid_, &status, WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(status)) return true;
    Record(status);
    return false;
  }
  void Continue() { kill(pid_, SIGCONT); }
  std::string err() const { return ReadFileBytes(dir_ / "err.txt"); }

 private:
  void Record(int status) {
    killed_ = WIFSIGNALED(status);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  [[noreturn]] void Exec(const std::vector<std::string>& args, Stdout mode,
                         const int pipe_ends[2]) {
    // A process group of its own, as a shell gives a job: a signal to the
    // group reaches the render and anything it started.
    setpgid(0, 0);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, 2) != 2) _exit(126);
    close(err);
    if (mode == Stdout::kFile) {
      const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || dup2(out, 1) != 1) _exit(126);
      close(out);
    } else if (mode == Stdout::kClosed) {
      close(0);
      close(1);
    } else {
      if (dup2(pipe_ends[1], 1) != 1) _exit(126);
      close(pipe_ends[0]);
      close(pipe_ends[1]);
    }
    std::vector<char*> argv;
    const std::string program = Program().string();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  fs::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool killed_ = false;
};

// Whether a staged output in `folder` has begun to fill (an entry that is
// not empty), waited for with one generous deadline.
bool StagedOutputUnderWay(const fs::path& folder) {
  const auto end = std::chrono::steady_clock::now() + milliseconds(60000);
  while (std::chrono::steady_clock::now() < end) {
    for (const std::string& entry : FolderEntries(folder)) {
      std::error_code ec;
      if (!fs::is_empty(folder / entry, ec) && !ec) return true;
    }
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

class RenderProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "not built";
    dir_.CopyAllData();
    dir_.Write("FINALE.TXT", "Bye\r\n");
  }
  fs::path Path(const std::string& name) const { return dir_.path() / name; }

  TempDir dir_;
};

TEST_F(RenderProcessTest, ClosedStandardStreamsKeepTheClosingTextOutOfTheGif) {
  RenderChild render(dir_.path(), {"--keys", "1:Alt-X", "show.gif"},
                     Stdout::kClosed);
  EXPECT_EQ(render.Wait(milliseconds(60000)), 0) << render.err();
  const std::string gif = ReadFileBytes(Path("show.gif"));
  EXPECT_EQ(gif.find("Bye"), std::string::npos);
  ASSERT_FALSE(gif.empty());
  EXPECT_EQ(gif.back(), ';');  // the GIF trailer ends the file
  EXPECT_TRUE(ReadGif(Path("show.gif")).has_value());
  EXPECT_TRUE(render.err().starts_with("yule-render: wrote show.gif ("))
      << render.err();
}

TEST_F(RenderProcessTest, AClosedReaderCostsTheClosingTextNotTheRender) {
  RenderChild render(dir_.path(), {"--keys", "1:Alt-X", "show.gif"},
                     Stdout::kBrokenPipe);
  EXPECT_EQ(render.Wait(milliseconds(60000)), 1);
  EXPECT_EQ(render.err(),
            "yule-render: cannot write the closing text to standard output: "
            "Broken pipe\n");
  EXPECT_TRUE(ReadGif(Path("show.gif")).has_value());
}

// Each signal in the middle of a render of PNG frames: once the temporary
// folder holds frames, the signal ends the render with 128 + N and nothing
// is left.
TEST_F(RenderProcessTest, EveryStopSignalMidRenderLeavesNothing) {
  fs::create_directory(Path("out"));
  for (const int signal : StopSignals::kSignals) {
    RenderChild render(dir_.path(), {"out/frames/"}, Stdout::kFile);
    bool sent = false;
    const auto end = std::chrono::steady_clock::now() + milliseconds(60000);
    while (!sent && std::chrono::steady_clock::now() < end) {
      for (const std::string& entry : FolderEntries(Path("out"))) {
        std::error_code ec;
        if (!fs::is_empty(Path("out") / entry, ec) && !ec) sent = true;
      }
      if (!sent) std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_TRUE(sent) << SignalName(signal);
    kill(render.pid(), signal);
    EXPECT_EQ(render.Wait(milliseconds(60000)), 128 + signal)
        << SignalName(signal);
    EXPECT_EQ(render.err(), "yule-render: interrupted by " +
                                std::string(SignalName(signal)) + "\n");
    EXPECT_TRUE(FolderEntries(Path("out")).empty()) << SignalName(signal);
  }
}

// The same signal twice, the second once the first has been handled and
// before the render has gone on (a closing terminal's two hang-ups, Ctrl-C
// twice): the second ends the render at once, killed by that signal, and
// leaves nothing of a GIF or a frame folder.
TEST_F(RenderProcessTest, ASecondSignalEndsAtOnceAndLeavesNothing) {
  fs::create_directory(Path("out"));
  const struct {
    const char* output;
    int signal;
  } cases[] = {{"out/show.gif", SIGINT},
               {"out/show.gif", SIGHUP},
               {"out/frames/", SIGINT},
               {"out/frames/", SIGHUP}};
  for (const auto& c : cases) {
    const std::string what =
        std::string(c.output) + " " + std::string(SignalName(c.signal));
    RenderChild render(dir_.path(), {c.output}, Stdout::kFile);
    ASSERT_TRUE(StagedOutputUnderWay(Path("out"))) << what;
    ASSERT_TRUE(render.Stop()) << what;
    // One to the process, one to its main thread: two deliveries, where two
    // alike to the process could merge into one.
    kill(render.pid(), c.signal);
    syscall(SYS_tgkill, render.pid(), render.pid(), c.signal);
    render.Continue();
    EXPECT_EQ(render.Wait(milliseconds(60000)), 128 + c.signal) << what;
    EXPECT_TRUE(render.killed()) << what;
    EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{}) << what;
  }
}

// Started with the signal ignored, as nohup leaves a hang-up and a shell a
// background job's Ctrl-C: the signal in the middle of the render changes
// nothing, and the render completes.
TEST_F(RenderProcessTest, ASignalIgnoredAtTheStartLeavesTheRenderRunning) {
  fs::create_directory(Path("out"));
  for (const int signal : {SIGHUP, SIGINT}) {
    RenderChild render(dir_.path(), {"out/show.gif"}, Stdout::kFile, {signal});
    ASSERT_TRUE(StagedOutputUnderWay(Path("out"))) << SignalName(signal);
    ASSERT_TRUE(render.Stop()) << SignalName(signal);
    kill(render.pid(), signal);
    render.Continue();
    // The whole show: under the sanitizers on a loaded machine, minutes.
    EXPECT_EQ(render.Wait(milliseconds(300000)), 0)
        << SignalName(signal) << ": " << render.err();
    EXPECT_FALSE(render.killed());
    EXPECT_TRUE(ReadGif(Path("out/show.gif")).has_value());
    EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{"show.gif"});
    fs::remove(Path("out/show.gif"));
  }
}

// A render killed outright leaves its temporary; the next render into the
// same folder removes it.
TEST_F(RenderProcessTest, TheNextRenderRemovesWhatAKilledOneLeft) {
  fs::create_directory(Path("out"));
  for (const char* output : {"out/show.gif", "out/frames/"}) {
    RenderChild killed(dir_.path(), {output}, Stdout::kFile);
    ASSERT_TRUE(StagedOutputUnderWay(Path("out"))) << output;
    kill(killed.pid(), SIGKILL);
    EXPECT_EQ(killed.Wait(milliseconds(60000)), 128 + SIGKILL) << output;
    EXPECT_EQ(FolderEntries(Path("out")).size(), 1u) << output;
  }
  RenderChild next(dir_.path(), {"--keys", "1:Alt-X", "out/next.gif"},
                   Stdout::kFile);
  EXPECT_EQ(next.Wait(milliseconds(60000)), 0) << next.err();
  EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{"next.gif"});
}

// A file made at the output's name while the render is stopped midway is
// kept; the render's GIF goes beside it, and the render says so and fails.
TEST_F(RenderProcessTest, AFileMadeAtTheNameMidRenderIsKept) {
  fs::create_directory(Path("out"));
  RenderChild render(dir_.path(), {"out/show.gif"}, Stdout::kFile);
  ASSERT_TRUE(StagedOutputUnderWay(Path("out")));
  ASSERT_TRUE(render.Stop());
  dir_.Write("out/show.gif", "mine");
  render.Continue();
  // The whole show: under the sanitizers on a loaded machine, minutes.
  EXPECT_EQ(render.Wait(milliseconds(300000)), 1);
  EXPECT_EQ(render.err(),
            "yule-render: out/show.gif: a file of that name appeared "
            "meanwhile; it is kept as it was, and the new output is in "
            "out/show.1.gif\n");
  EXPECT_EQ(ReadFileBytes(Path("out/show.gif")), "mine");
  EXPECT_TRUE(ReadGif(Path("out/show.1.gif")).has_value());
  EXPECT_EQ(FolderEntries(Path("out")),
            (std::vector<std::string>{"show.1.gif", "show.gif"}));
}

// Ctrl-C at the terminal, to the whole process group, while the video is
// being encoded: the render ends as every other does, and leaves nothing.
TEST_F(RenderProcessTest, CtrlCDuringAVideoEndsWith130AndLeavesNothing) {
  fs::create_directory(Path("out"));
  RenderChild render(dir_.path(), {"out/show.mp4"}, Stdout::kFile);
  bool encoding = false;
  const auto end = std::chrono::steady_clock::now() + milliseconds(60000);
  while (!encoding && std::chrono::steady_clock::now() < end) {
    for (const std::string& entry : FolderEntries(Path("out"))) {
      std::error_code ec;
      if (fs::file_size(Path("out") / entry, ec) > 100000 && !ec) {
        encoding = true;
      }
    }
    if (!encoding) std::this_thread::sleep_for(milliseconds(1));
  }
  ASSERT_TRUE(encoding);
  kill(-render.pid(), SIGINT);
  EXPECT_EQ(render.Wait(milliseconds(60000)), 130);
  EXPECT_EQ(render.err(), "yule-render: interrupted by SIGINT\n");
  EXPECT_TRUE(FolderEntries(Path("out")).empty());
}

// Under a real limit on the address space, raised step by step until the
// render succeeds and then on through the starts of the encoders' threads,
// every run either ends with a clear out-of-memory line (the host's, or the
// show's run-time error 203) or succeeds, never a crash, and leaves nothing
// behind: a GIF, and a frame folder, whose PNG library has its own words
// for a failed allocation.
TEST_F(RenderProcessTest, ARealMemoryLimitEndsInOrder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  for (const std::string output : {"show.gif", "frames/"}) {
    testing::LimitedProgram program;
    program.program = Program();
    program.args = {"--keys", "1:Alt-X", output};
    program.dir = dir_.path();
    const std::vector<std::string> before = FolderEntries(dir_.path());
    int out_of_memory = 0;
    testing::ScanRisingLimits(
        {.coarse = 1024, .beyond = 17408}, [&](rlim_t kib) {
          const testing::LimitedEnd end = testing::RunUnderLimit(program, kib);
          if (end.code == 0) {
            EXPECT_EQ(output == "show.gif"
                          ? ReadGif(Path(output)).has_value()
                          : fs::exists(Path("frames/frames.tsv")),
                      true)
                << output << " " << kib;
            fs::remove_all(Path(output));
          }
          EXPECT_EQ(FolderEntries(dir_.path()), before) << output << " " << kib;
          if (testing::EndedInLoader(end)) {
            return testing::LimitedOutcome::kNotStarted;
          }
          if (end.code == 0) return testing::LimitedOutcome::kSucceeded;
          if (end.code == 203) {
            EXPECT_EQ(end.err, "Runtime error 203: heap overflow\n") << kib;
          } else {
            EXPECT_EQ(end.code, 1) << output << " " << kib << ": " << end.err;
            EXPECT_EQ(end.err, "yule-render: out of memory\n")
                << output << " " << kib;
            ++out_of_memory;
          }
          return testing::LimitedOutcome::kFailed;
        });
    EXPECT_GT(out_of_memory, 0) << output;
  }
}

// A WebM under a limit between where the render starts and where the
// encoder has room: libvpx's failed allocations, which it reports as an
// invalid argument or invalid data, end as out of memory, and nothing is
// left.
TEST_F(RenderProcessTest, AWebmThatRunsOutOfMemorySaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  testing::LimitedProgram program;
  program.program = Program();
  program.args = {"--to", "0.3", "--quiet", "show.webm"};
  program.dir = dir_.path();
  const std::vector<std::string> before = FolderEntries(dir_.path());
  int out_of_memory = 0;
  testing::ScanRisingLimits(
      {.start = 131072, .fine = 8192, .coarse = 8192, .beyond = 0},
      [&](rlim_t kib) {
        const testing::LimitedEnd end = testing::RunUnderLimit(program, kib);
        if (testing::EndedInLoader(end)) {
          return testing::LimitedOutcome::kNotStarted;
        }
        if (end.code == 0) return testing::LimitedOutcome::kSucceeded;
        EXPECT_EQ(end.code, 1) << kib << ": " << end.err;
        // Ours is one line, the last; a video library that ran out of
        // memory while it loaded (GnuTLS, under libavformat) may have said
        // so in its own words before it.
        const std::string ours = "yule-render: out of memory\n";
        EXPECT_TRUE(end.err.ends_with(ours)) << kib << ": " << end.err;
        const std::string before_ours = end.err.substr(
            0, end.err.size() - std::min(ours.size(), end.err.size()));
        EXPECT_EQ(before_ours.find("yule-render"), std::string::npos)
            << kib << ": " << end.err;
        EXPECT_EQ(FolderEntries(dir_.path()), before) << kib;
        ++out_of_memory;
        return testing::LimitedOutcome::kFailed;
      });
  EXPECT_GT(out_of_memory, 0);
}

}  // namespace
}  // namespace yule
