// The yule program's own command line and its start without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/test_machine.h"

namespace yule {
namespace {

// A window whose only output is the program's own: no sound, and no leak
// report of the system libraries under the sanitizers.
constexpr char kQuietWindow[] =
    "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\"";

struct Result {
  int code = -1;
  std::string out;
};

// Runs yule in `dir` with `environment` before it, output and errors joined.
Result RunYule(const std::string& environment, const std::string& arguments,
               const std::filesystem::path& dir,
               const std::string& program = YULE_BINARY_DIR "/yule") {
  // Under the sanitizers the display libraries' exit leaks would add their
  // report to the output; the show's own code is checked in process.
  const std::string command =
      "cd '" + dir.string() +
      "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + environment +
      " '" + program + "' " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    result.out += buffer;
  }
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(YuleAppTest, HelpAndVersionPrintAndExit) {
  testing::TempDir dir;
  const Result help = RunYule("env -u DISPLAY", "--help", dir.path());
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: yule", 0), 0u) << help.out;
  const Result version = RunYule("env -u DISPLAY", "--version", dir.path());
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("yule ") + YULE_VERSION + "\n");
}

TEST(YuleAppTest, ABadCommandLineIsRefusedWithOneLine) {
  testing::TempDir dir;
  for (const std::string arguments :
       {"extra-argument", "--frobnicate", "--data", "--data=nowhere",
        "--data . --data .", "-"}) {
    const Result result = RunYule("env -u DISPLAY", arguments, dir.path());
    EXPECT_EQ(result.code, 64) << arguments;
    EXPECT_EQ(result.out.rfind("yule: ", 0), 0u) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1)
        << result.out;
  }
}

TEST(YuleAppTest, AMissingFileIsWarnedOfAndTheFolderIsTold) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "no DISPLAY";
  testing::TempDir data;
  data.CopyAllData();
  std::filesystem::remove(data.path() / "TREEPIC.IMG");
  const std::string folder = data.path().string();
  testing::TempDir elsewhere;
  const Result result = RunYule(
      kQuietWindow, "--no-wait --data '" + folder + "'", elsewhere.path());
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.out,
            "yule: warning: TREEPIC.IMG is missing from " + folder +
                ": the show will stop at the zoom into the tree (scene tree)\n"
                "Runtime error 2: TREEPIC.IMG: file not found\n"
                "yule: the show's files were read from " +
                folder + " (given with --data)\n");
}

TEST(YuleAppTest, FromAFolderWithoutDataItSaysWhereItLooked) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "no DISPLAY";
  // A copy away from its build tree, with no installed folder beside it.
  testing::TempDir place;
  std::filesystem::create_directory(place.path() / "bin");
  std::filesystem::copy_file(std::string(YULE_BINARY_DIR) + "/yule",
                             place.path() / "bin/yule");
  testing::TempDir empty;
  const Result result = RunYule(kQuietWindow, "--no-wait", empty.path(),
                                (place.path() / "bin/yule").string());
  EXPECT_EQ(result.code, 2);
  const std::string here = empty.path().string();
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 6)
      << result.out;
  EXPECT_TRUE(result.out.starts_with("yule: warning: TREEPIC.IMG is missing"))
      << result.out;
  EXPECT_TRUE(result.out.ends_with(
      "Runtime error 2: TREEPIC.IMG: file not found\n"
      "yule: the show's files were read from " +
      here + " (looked in " + here + " and " +
      (place.path() / "share/yule").string() + "; --data DIR names another)\n"))
      << result.out;
}

TEST(YuleAppTest, WithoutADisplayItSaysSoAndPointsToTheRender) {
  testing::TempDir dir;
  dir.CopyAllData();
  const Result result = RunYule(
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "", dir.path());
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out.rfind("yule: cannot open a window (", 0), 0u)
      << result.out;
  EXPECT_NE(result.out.find("); try yule-render show.gif\n"),
            std::string::npos);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
}

TEST(YuleAppTest, WithoutADisplayItDoesNotPlayUnseen) {
  // With no display and no driver asked for, SDL would fall back to one
  // that shows nothing.
  testing::TempDir dir;
  dir.CopyAllData();
  const Result result = RunYule(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "", dir.path());
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out.rfind("yule: cannot open a window (no display found", 0),
            0u)
      << result.out;
  EXPECT_NE(result.out.find("); try yule-render show.gif\n"),
            std::string::npos);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
}

}  // namespace
}  // namespace yule
