// The three programs' own lines, run as people run them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

// The code stays -1 when the program could not be started or waited for, and a death by signal n
// is 128 + n, such as 134 for SIGABRT, 6. `out` is filled only when standard output went to the
// default file.
struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

// PROGRAM of this build with `args`, in `dir`; its standard output goes to
// `out` (a file of `dir` when empty). Null when the program is not built.
std::optional<Ran> RunProgram(const std::string& program,
                              const std::vector<std::string>& args,
                              const TempDir& dir, fs::path out = {}) {
  const fs::path path = fs::path(YULE_BINARY_DIR) / program;
  if (!fs::exists(path)) return std::nullopt;
  const fs::path out_file = dir.path() / "out.txt";
  const fs::path err_file = dir.path() / "err.txt";
  if (out.empty()) out = out_file;
  // The pointers borrow from path and args, which must outlive the spawn; the null added last ends
  // the list.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order added, so the change of folder comes first and
  // relative names, in args as in out, are taken from dir.
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  // Files, not pipes: the parent waits before it reads, and a child could block on a full pipe.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Ran ran;
  int status = 0;
  // The pid means something only after a successful spawn, so that is tested first; on failure the
  // files are not read.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return ran;
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // A path given by the caller, such as the device node below, is not read back.
  if (out == out_file) ran.out = ReadFileBytes(out_file);
  ran.err = ReadFileBytes(err_file);
  return ran;
}

TEST(ProgramMessagesTest, HelpOrVersionThatCannotBeWrittenFails) {
  TempDir dir;
  // A scratch full device of the test's own (never the system's by name).
  const fs::path full = dir.path() / "full";
  if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  // The codes differ: for the same failure yule-convert returns 74 and the other two return 1.
  const std::pair<const char*, int> programs[] = {
      {"yule", 1}, {"yule-render", 1}, {"yule-convert", 74}};
  for (const auto& [program, code] : programs) {
    for (const char* arg : {"--help", "--version"}) {
      const std::optional<Ran> ran = RunProgram(program, {arg}, dir, full);
      if (!ran) continue;
      EXPECT_EQ(ran->code, code) << program << ' ' << arg;
      EXPECT_EQ(ran->err, std::string(program) +
                              ": cannot write to standard output: No space "
                              "left on device\n")
          << program << ' ' << arg;
      // The output must go into the node, not put a new regular file in its place.
      EXPECT_TRUE(fs::is_character_file(full));
    }
  }
}

TEST(ProgramMessagesTest, AFlagGivenTwiceIsRefusedLikeAnOption) {
  TempDir dir;
  const std::string render_more = " (yule-render --help tells more)\n";
  // After the verb's name, the verb's help.
  const auto convert_twice = [](const std::string& verb) {
    return "yule-convert: --no-dither: At Most 1 required but received 2 "
           "(yule-convert " +
           verb + " --help tells more)\n";
  };
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string err;
  };
  // The repeats stand side by side or with file names between them, since a flag may come before
  // or after the names.
  const Case cases[] = {
      {"yule-render",
       {"--quiet", "--quiet", "x.gif"},
       "yule-render: --quiet is given more than once" + render_more},
      {"yule-render",
       {"--no-autoplay", "x.gif", "--no-autoplay"},
       "yule-render: --no-autoplay is given more than once" + render_more},
      {"yule-render",
       {"--loop", "--loop", "x.gif"},
       "yule-render: --loop is given more than once" + render_more},
      {"yule-convert",
       {"picture", "--no-dither", "--no-dither", "in.png", "out.img"},
       convert_twice("picture")},
      {"yule-convert",
       {"texture", "--no-dither", "in.png", "out.img", "--no-dither"},
       convert_twice("texture")},
      {"yule-convert",
       {"greeting", "--picture", "in.png", "--no-dither", "--no-dither", "d"},
       convert_twice("greeting")},
  };
  for (const Case& c : cases) {
    const std::optional<Ran> ran = RunProgram(c.program, c.args, dir);
    ASSERT_TRUE(ran.has_value()) << c.program;
    // in.png does not exist, yet the code is 64 and not the 66 that the next test expects for an
    // input that cannot be opened: the command line is refused first.
    EXPECT_EQ(ran->code, 64) << c.err;
    EXPECT_EQ(ran->err, c.err);
    // The refusal must also come before yule-render creates its output.
    EXPECT_FALSE(fs::exists(dir.path() / "x.gif"));
  }
}

// A name that would set the terminal's title and clear its screen.
constexpr char kCraftedName[] = "\x1b]0;owned\x07\x1b[2J";
// Each control byte turns into four printable characters, so 0x1b is shown as a backslash, x, 1
// and b; the rest of the name stays as it is.
constexpr char kCraftedEscaped[] = "\\x1b]0;owned\\x07\\x1b[2J";

TEST(ProgramMessagesTest, NamesReachTheTerminalEscaped) {
  TempDir dir;
  const fs::path crafted = dir.path() / kCraftedName;
  // The folder really exists under the raw name but is empty, so the first run fails on missing
  // files and the last can write into it.
  fs::create_directory(crafted);
  const std::string shown = (dir.path() / kCraftedEscaped).string();

  const std::optional<Ran> render =
      RunProgram("yule-render", {"--data", crafted.string(), "x.gif"}, dir);
  ASSERT_TRUE(render.has_value());
  EXPECT_EQ(render->code, 2);
  EXPECT_TRUE(render->err.starts_with(
      "yule-render: warning: TREEPIC.IMG is missing from " + shown + ": "))
      << render->err;
  EXPECT_NE(render->err.find("yule-render: the show's files were read from " +
                             shown + " (given with --data)\n"),
            std::string::npos)
      << render->err;

  const std::optional<Ran> convert =
      RunProgram("yule-convert",
                 {"picture", (crafted / "in.png").string(), "out.img"}, dir);
  ASSERT_TRUE(convert.has_value());
  EXPECT_EQ(convert->code, 66);
  EXPECT_EQ(convert->err, "yule-convert: cannot open " + shown +
                              "/in.png: No such file or directory\n");

  dir.Write("in.txt", "Merry Christmas\n");
  const std::optional<Ran> wrote = RunProgram(
      "yule-convert", {"finale", "in.txt", (crafted / "F.TXT").string()}, dir);
  ASSERT_TRUE(wrote.has_value());
  EXPECT_EQ(wrote->code, 0) << wrote->err;
  // A success is told on standard output, so names on that stream have to be escaped as well.
  EXPECT_TRUE(wrote->out.starts_with("wrote " + shown + "/F.TXT ("))
      << wrote->out;

  // Some checks above cover only parts of the text; this one looks through both streams of all
  // three runs for a raw ESC or BEL.
  for (const Ran& ran : {*render, *convert, *wrote}) {
    EXPECT_EQ((ran.out + ran.err).find_first_of("\x1b\x07"), std::string::npos)
        << ran.err;
  }
}

}  // namespace
}  // namespace yule
