#include "support/memory_limit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace yule::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr rlim_t kThreadStack = 8 << 20;
constexpr auto kLongestRun = std::chrono::seconds(60);
// No program of ours needs this much: a scan that gets here has gone wrong.
constexpr rlim_t kHighestKib = 1 << 20;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

[[noreturn]] void Exec(const LimitedProgram& program, rlim_t kib,
                       const fs::path& logs, int input) {
  if (dup2(input, STDIN_FILENO) != STDIN_FILENO) _exit(126);
  const int out = open((logs / "out").c_str(), O_WRONLY | O_CREAT, 0644);
  const int err = open((logs / "err").c_str(), O_WRONLY | O_CREAT, 0644);
  if (out < 0 || err < 0 || dup2(out, 1) != 1 || dup2(err, 2) != 2) _exit(126);
  if (chdir(program.dir.c_str()) != 0) _exit(126);
  for (const std::string& variable : program.environment) {
    putenv(const_cast<char*>(variable.c_str()));
  }
  rlimit stack{};
  getrlimit(RLIMIT_STACK, &stack);
  if (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= kThreadStack) {
    stack.rlim_cur = kThreadStack;
    setrlimit(RLIMIT_STACK, &stack);
  }
  const rlimit memory{kib * 1024, kib * 1024};
  if (setrlimit(RLIMIT_AS, &memory) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.program.c_str()));
  for (const std::string& arg : program.args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  execv(program.program.c_str(), argv.data());
  _exit(127);
}

bool Threaded(pid_t pid) {
  std::error_code ec;
  fs::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", ec);
  int count = 0;
  for (; !ec && tasks != fs::directory_iterator(); tasks.increment(ec)) {
    ++count;
  }
  return count >= 2;
}

// The exit code, 128 + N for signal N, -1 when it has not ended in time.
int Wait(pid_t pid, int signal_when_threaded) {
  const auto end = std::chrono::steady_clock::now() + kLongestRun;
  bool signalled = signal_when_threaded == 0;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (!signalled && Threaded(pid)) {
      kill(pid, signal_when_threaded);
      signalled = true;
    }
    std::this_thread::sleep_for(milliseconds(1));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

LimitedEnd RunUnderLimit(const LimitedProgram& program, rlim_t kib) {
  TempDir logs;
  // Standard input: a pipe that is at its end at once.
  int input[2];
  if (pipe(input) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(input[1]);
    Exec(program, kib, logs.path(), input[0]);
  }
  close(input[0]);
  close(input[1]);
  LimitedEnd end;
  if (pid < 0) return end;
  end.code = Wait(pid, program.signal_when_threaded);
  end.out = ReadAll(logs.path() / "out");
  end.err = ReadAll(logs.path() / "err");
  return end;
}

bool EndedInLoader(const LimitedEnd& end) {
  // 127: the loader's own refusal, or exec's (none of the programs uses it).
  return end.code == 127 || (end.code > 128 && end.err.empty());
}

void ScanRisingLimits(const LimitScan& scan,
                      const std::function<LimitedOutcome(rlim_t)>& run) {
  rlim_t kib = scan.start;
  while (kib < kHighestKib && run(kib) == LimitedOutcome::kNotStarted) {
    kib += scan.coarse;
  }
  bool started = false;
  for (kib = kib > scan.coarse ? kib - scan.coarse : kib; kib < kHighestKib;
       kib += scan.fine) {
    const LimitedOutcome outcome = run(kib);
    if (outcome == LimitedOutcome::kNotStarted) {
      EXPECT_FALSE(started) << kib << " KiB: no start after a start below";
      continue;
    }
    started = true;
    if (outcome == LimitedOutcome::kSucceeded) break;
  }
  ASSERT_LT(kib, kHighestKib) << "no success at any limit";
  for (const rlim_t end = kib + scan.beyond; kib <= end; kib += scan.coarse) {
    EXPECT_NE(run(kib), LimitedOutcome::kNotStarted) << kib << " KiB";
  }
}

}  // namespace yule::testing
