// yule-convert stopped by a signal: every verb with a signal already
// caught, and the program with SIGTERM, once or twice, in the middle of a
// large picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/convert_fixture.h"
#include "convert/convert_main.h"
#include "process/stop_signals.h"
#include "support/default_signals.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::Rgb;
using testing::TempDir;

class ConvertStopTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return (dir_.path() / name).string();
  }

  TempDir dir_;
  const testing::DefaultSignals defaults_;
};

TEST_F(ConvertStopTest, ACaughtSignalStopsEveryVerbBeforeItWrites) {
  const auto grey = [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9};
  };
  testing::WriteRgbPng(Path("in.png"), 400, 300, grey);
  testing::WriteRgbPng(Path("map.png"), 600, 300, grey);
  dir_.Write("font.bdf", testing::BdfFont({{65, std::vector<int>(16, 0x7e)}}));
  dir_.Write("text.txt", "Merry Christmas\n");
  dir_.Write("titles.txt", "Frohe Festtage!\nFrohe Weihnachten!\n");
  fs::create_directory(Path("old"));
  dir_.Write("old/LETTER.TXT", "before");
  const std::vector<std::string> inputs = Entries(dir_.path());
  const std::vector<std::vector<std::string>> cases = {
      {"picture", Path("in.png"), Path("out.img")},
      {"texture", Path("map.png"), Path("out.img")},
      {"font", Path("font.bdf"), Path("out.fnt"), "--sheet", Path("s.png")},
      {"letter", Path("text.txt"), Path("out.txt")},
      {"finale", Path("text.txt"), Path("out.txt")},
      {"titles", Path("titles.txt"), Path("out.txt")},
      {"greeting", Path("new"), "--picture", Path("in.png")},
      {"greeting", Path("old"), "--picture", Path("in.png"), "--letter",
       Path("text.txt")},
  };
  for (const std::vector<std::string>& args : cases) {
    const StopSignals signals;
    raise(SIGTERM);
    std::vector<const char*> argv = {"yule-convert"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(convert::RunConvert(static_cast<int>(argv.size()), argv.data(),
                                  out, err, &signals),
              143)
        << args[0];
    EXPECT_EQ(err.str(), "yule-convert: interrupted by SIGTERM\n") << args[0];
    EXPECT_EQ(Entries(dir_.path()), inputs) << args[0];
    EXPECT_EQ(Entries(Path("old")), std::vector<std::string>{"LETTER.TXT"});
  }
}

// The wait status of a child, with one generous deadline; -1 after it.
int WaitStatus(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Bytes the process has read so far, from /proc.
long long BytesRead(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// A picture that takes a while to convert: 72 MB, 24 megapixels.
std::string LargePicture() {
  constexpr int kWidth = 6000;
  constexpr int kHeight = 4000;
  std::string ppm = "P6\n" + std::to_string(kWidth) + " " +
                    std::to_string(kHeight) + "\n255\n";
  const std::size_t header = ppm.size();
  ppm.resize(header + 3 * kWidth * kHeight);
  for (std::size_t i = header; i < ppm.size(); ++i) {
    ppm[i] = static_cast<char>(i * 7919 % 251);
  }
  return ppm;
}

// yule-convert started with `args`, its output on `log`, its TMPDIR
// `tmpdir` unless empty. Its process id.
pid_t StartConvert(const std::vector<std::string>& args, const fs::path& log,
                   const fs::path& tmpdir = {}) {
  const fs::path program = fs::path(YULE_BINARY_DIR) / "yule-convert";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out =
        open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || dup2(out, 2) != 2 || dup2(out, 1) != 1) _exit(126);
    if (!tmpdir.empty()) setenv("TMPDIR", tmpdir.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>("yule-convert")};
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// yule-convert with `args`, its output on `log`, given SIGTERM `times`
// times (each a delivery of its own) once it has read `input_bytes`, while
// it converts: held with SIGSTOP meanwhile, so that the signals come before
// any more of its work. Its wait status, or -1.
int TerminatedMidWork(const std::vector<std::string>& args, const fs::path& log,
                      long long input_bytes, int times) {
  const pid_t pid = StartConvert(args, log);
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (BytesRead(pid) < input_bytes &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGSTOP);
  int stopped = 0;
  if (waitpid(pid, &stopped, WUNTRACED) != pid || !WIFSTOPPED(stopped)) {
    return -1;
  }
  // To the process and to its main thread: two alike to the process alone
  // could merge into one.
  kill(pid, SIGTERM);
  if (times > 1) syscall(SYS_tgkill, pid, pid, SIGTERM);
  kill(pid, SIGCONT);
  return WaitStatus(pid);
}

// SIGTERM while a large picture is converted, its output already staged:
// once, yule-convert stops with 143; twice, the second ends it at once,
// killed by the signal. Either way nothing is left, and a greeting folder
// that exists keeps what it held.
TEST_F(ConvertStopTest, ASignalInTheMiddleOfAPictureLeavesNothing) {
  if (!fs::exists(fs::path(YULE_BINARY_DIR) / "yule-convert")) {
    GTEST_SKIP() << "not built";
  }
  const std::string picture = LargePicture();
  dir_.Write("big.ppm", picture);
  fs::create_directories(Path("out/old"));
  dir_.Write("out/old/LETTER.TXT", "before");
  dir_.Write("out/old/mine.txt", "mine");
  const struct {
    std::vector<std::string> args;
    int times;
  } cases[] = {
      {{"picture", Path("big.ppm"), Path("out/pic.img")}, 1},
      {{"picture", Path("big.ppm"), Path("out/pic.img")}, 2},
      {{"greeting", Path("out/new"), "--picture", Path("big.ppm")}, 2},
      {{"greeting", Path("out/old"), "--picture", Path("big.ppm")}, 2},
  };
  for (const auto& c : cases) {
    const std::string what = c.args[0] + " " + c.args[2] + " " +
                             std::to_string(c.times) + " signal(s)";
    const int status =
        TerminatedMidWork(c.args, Path("log.txt"),
                          static_cast<long long>(picture.size()), c.times);
    ASSERT_NE(status, -1) << what << ": ended before the signal";
    if (c.times == 1) {
      ASSERT_TRUE(WIFEXITED(status)) << what << ": " << status;
      EXPECT_EQ(WEXITSTATUS(status), 143) << what;
      // After what the conversion found (its warning of a flat picture).
      const std::vector<std::uint8_t> said =
          testing::FileBytes(Path("log.txt"));
      EXPECT_TRUE(std::string(said.begin(), said.end())
                      .ends_with("\nyule-convert: interrupted by SIGTERM\n"))
          << what;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << what << ": " << status;
      EXPECT_EQ(WTERMSIG(status), SIGTERM) << what;
    }
    EXPECT_EQ(Entries(Path("out")), std::vector<std::string>{"old"}) << what;
    EXPECT_EQ(Entries(Path("out/old")),
              (std::vector<std::string>{"LETTER.TXT", "mine.txt"}))
        << what;
  }
}

// The kernel function a process sleeps in, from /proc.
std::string SleepingIn(pid_t pid) {
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string function;
  wchan >> function;
  return function;
}

// A stop while yule-convert waits for a FIFO's reader (opening the FIFO
// blocks until one comes) ends it as any stop does, and the output staged
// in TMPDIR goes.
TEST_F(ConvertStopTest, AStopWhileWaitingForAFifosReaderEndsAsAnyStop) {
  if (!fs::exists(fs::path(YULE_BINARY_DIR) / "yule-convert")) {
    GTEST_SKIP() << "not built";
  }
  dir_.Write("in.txt", "Merry Christmas\n");
  fs::create_directory(Path("tmp"));
  ASSERT_EQ(mkfifo(Path("out.txt").c_str(), 0600), 0);
  const pid_t pid = StartConvert({"letter", Path("in.txt"), Path("out.txt")},
                                 Path("log.txt"), Path("tmp"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (SleepingIn(pid) != "wait_for_partner" &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(SleepingIn(pid), "wait_for_partner");
  kill(pid, SIGTERM);
  const int status = WaitStatus(pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 143);
  const std::vector<std::uint8_t> said = testing::FileBytes(Path("log.txt"));
  EXPECT_EQ(std::string(said.begin(), said.end()),
            "yule-convert: interrupted by SIGTERM\n");
  EXPECT_EQ(Entries(Path("tmp")), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_fifo(Path("out.txt")));
}

}  // namespace
}  // namespace yule
