// yule-render with both its streams on a pseudo-terminal, as a person runs
// it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

struct TerminalRun {
  int code = -1;
  std::string shown;  // everything written to the terminal
};

// Runs `program` with `args` in `folder`, standard input, output and error
// on a new pseudo-terminal, and reads it until the program closes it.
TerminalRun RunOnTerminal(const fs::path& folder, const fs::path& program,
                          const std::vector<std::string>& args) {
  TerminalRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  const std::string terminal = ptsname(master);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int slave = open(terminal.c_str(), O_RDWR);
    if (slave < 0 || chdir(folder.c_str()) != 0) _exit(127);
    for (int fd : {0, 1, 2}) dup2(slave, fd);
    close(master);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // One generous deadline for the whole run; the terminal reads EIO once
  // the program has closed it.
  const int kDeadlineMs = 120'000;
  pollfd poll_fd{master, POLLIN, 0};
  char buffer[4096];
  while (poll(&poll_fd, 1, kDeadlineMs) > 0) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    run.shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.code = WEXITSTATUS(status);
  }
  return run;
}

TEST(RenderTerminalTest, NeverClearsTheTerminalAndNamesItsFile) {
  const fs::path program = fs::path(YULE_BINARY_DIR) / "yule-render";
  if (!fs::exists(program)) GTEST_SKIP() << "not built";
  testing::TempDir dir;
  dir.CopyAllData();
  const TerminalRun run =
      RunOnTerminal(dir.path(), program, {"--keys", "1:Alt-X", "quit.gif"});
  ASSERT_EQ(run.code, 0) << run.shown;
  // No erase of the screen or of the scrollback, no cursor sent home.
  for (const char* clear : {"\x1b[2J", "\x1b[3J", "\x1b[H",
                            "\x1b"
                            "c"}) {
    EXPECT_EQ(run.shown.find(clear), std::string::npos) << run.shown;
  }
  // The closing text is there, and after it the line naming the file.
  const std::size_t text = run.shown.find("Merry Christmas");
  const std::size_t named = run.shown.find("yule-render: wrote quit.gif (");
  EXPECT_NE(text, std::string::npos) << run.shown;
  ASSERT_NE(named, std::string::npos) << run.shown;
  EXPECT_LT(text, named);
  EXPECT_TRUE(run.shown.ends_with(" s)\r\n")) << run.shown;
}

}  // namespace
}  // namespace yule
