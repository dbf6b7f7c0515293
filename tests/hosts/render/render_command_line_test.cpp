/*
 * Feeds argument lists to ParseRenderCommandLine and checks the RenderOptions that come back,
 * without rendering anything. The parser starts from options the process has already filled in,
 * lays the arguments over them, and returns nothing when the run should end there, as for the
 * help. Lists that should be accepted mostly go through Parse, which also insists that nothing was
 * printed. The help test ties the printed scene names to SceneIndex, so the text and the key
 * scripts cannot drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/render/render_main.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

// For argument lists that must be accepted. A refusal fails the test but still returns default
// options, so the caller's remaining checks run without reading an empty optional.
RenderOptions Parse(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::optional<RenderOptions> options =
      ParseRenderCommandLine(args, RenderOptions{}, out);
  EXPECT_TRUE(options.has_value());
  EXPECT_EQ(out.str(), "");
  return options.value_or(RenderOptions{});
}

TEST(RenderCommandLineTest, DefaultsWithOnlyAnOutput) {
  const RenderOptions options = Parse({"show.gif"});
  EXPECT_EQ(options.output, "show.gif");
  EXPECT_EQ(options.format->pattern, "*.gif");
  EXPECT_TRUE(options.keys.empty());
  EXPECT_TRUE(options.autoplay);
  EXPECT_EQ(options.from, 0);
  EXPECT_FALSE(options.to.has_value());
  EXPECT_TRUE(options.data_dir.empty());
  EXPECT_FALSE(options.quiet);
  EXPECT_FALSE(options.loop);
  EXPECT_EQ(options.fps, 0);
  EXPECT_EQ(options.scale, 2);
  EXPECT_EQ(options.finale_hold, 5 * kSecond);
}

TEST(RenderCommandLineTest, EveryOptionInBothSpellings) {
  // The folder has to exist, because --data refuses a name that is no folder.
  TempDir data;
  const std::string dir = data.path().string();
  for (const bool joined : {false, true}) {
    // Gives one argument, "--fps=35", when joined, and two, "--fps" and "35", when not.
    auto value = [&](const std::string& name, const std::string& v) {
      return joined ? std::vector<std::string>{name + "=" + v}
                    : std::vector<std::string>{name, v};
    };
    std::vector<std::string> args;
    for (const auto& part :
         {value("--keys", "1:Esc letter+2:End"), value("--from", "1.5"),
          value("--to", "20"), value("--data", dir), value("--fps", "35"),
          value("--scale", "1"), value("--finale-seconds", "60")}) {
      args.insert(args.end(), part.begin(), part.end());
    }
    for (const char* flag : {"--no-autoplay", "--quiet"}) args.push_back(flag);
    args.push_back("show.mp4");
    const RenderOptions options = Parse(args);
    // An assertion that stops the test, since keys[1] is read next.
    ASSERT_EQ(options.keys.size(), 2u) << joined;
    EXPECT_EQ(options.keys[1].scene, "letter");
    EXPECT_EQ(options.keys[1].at, 2 * kSecond);
    // Times are held in nanoseconds, so "1.5" becomes 1'500'000'000 without losing its fraction.
    EXPECT_EQ(options.from, 1'500'000'000);
    EXPECT_EQ(options.to, 20 * kSecond);
    EXPECT_EQ(options.data_dir, dir);
    EXPECT_EQ(options.fps, 35);
    EXPECT_EQ(options.scale, 1);
    EXPECT_EQ(options.finale_hold, 60 * kSecond);
    EXPECT_FALSE(options.autoplay);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.format->pattern, "*.mp4");
  }
}

TEST(RenderCommandLineTest, OutputsAndTheirOwnOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string_view pattern;
  };
  // Limits are tried as well: scale 8, and 1 and 70 frames per second. The extension matches in
  // either case, a trailing slash asks for a folder of frames, and "--" ends the options so that a
  // name may begin with a dash.
  for (const Case& c : std::vector<Case>{
           {{"--loop", "--scale", "8", "a.GIF"}, "*.gif"},
           {{"--fps", "1", "a.webm"}, "*.webm"},
           {{"--fps", "70", "--scale", "3", "a.mp4"}, "*.mp4"},
           {{"frames/"}, "DIR/"},
           {{"--", "-odd.gif"}, "*.gif"},
       }) {
    EXPECT_EQ(Parse(c.args).format->pattern, c.pattern) << c.args.back();
  }
  EXPECT_TRUE(Parse({"--loop", "a.gif"}).loop);
  // An empty value stays empty; it does not take the output.
  EXPECT_EQ(Parse({"--keys=", "a.gif"}).output, "a.gif");
  // The slashes choose the folder format and are then stripped from the stored name.
  EXPECT_EQ(Parse({"frames///"}).output, "frames");
  EXPECT_EQ(Parse({"--", "-odd.gif"}).output, "-odd.gif");
}

// What the process sets before parsing must survive it. The stop pointer is compared by address,
// so the parsed options refer to the caller's own StopSignals.
TEST(RenderCommandLineTest, TheProcessFieldsComeThrough) {
  const StopSignals signals;
  RenderOptions process;
  process.err_is_terminal = true;
  process.stop = &signals;
  process.data_dir = "somewhere";
  std::ostringstream out;
  const auto options = ParseRenderCommandLine({"a.gif"}, process, out);
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->err_is_terminal);
  EXPECT_EQ(options->stop, &signals);
  EXPECT_EQ(options->data_dir, "somewhere");
}

TEST(RenderCommandLineTest, HelpNamesEverySceneAndKeyThatScriptsTake) {
  std::ostringstream out;
  EXPECT_FALSE(ParseRenderCommandLine({"--help"}, {}, out).has_value());
  const std::string help = out.str();
  for (const char* name : {"--keys",
                           "--no-autoplay",
                           "--from",
                           "--to",
                           "--data",
                           "--quiet",
                           "--loop",
                           "--fps",
                           "--scale",
                           "--help",
                           "--version",
                           "tree",
                           "outline",
                           "pen",
                           "banner",
                           "letter",
                           "box",
                           "greeting",
                           "end",
                           "Esc",
                           "Enter",
                           "Space",
                           "Up",
                           "Down",
                           "Left",
                           "Right",
                           "PgUp",
                           "PgDn",
                           "Home",
                           "End",
                           "F1..F10",
                           "Alt-A..Alt-Z",
                           "Ctrl-A..Ctrl-Z",
                           "chr:N",
                           "ext:N"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  // The scene list in the help is the one scripts take.
  const std::string scenes = "tree outline pen banner letter box greeting\nend";
  ASSERT_NE(help.find(scenes), std::string::npos);
  std::istringstream words(scenes);
  int count = 0;
  for (std::string word; words >> word; ++count) {
    // The position in the help must equal the scene's index, counted from 0: "tree" is 0 and "end"
    // is 7. The line break inside the string is where the help wraps, and reading word by word
    // skips it.
    EXPECT_EQ(SceneIndex(word), count) << word;
  }
  EXPECT_EQ(count, kSceneCount);
  for (const std::string& line : {help}) {
    std::istringstream lines(line);
    for (std::string row; std::getline(lines, row);) {
      // getline drops the newline, so 79 counts just the visible characters and leaves one column
      // free on an 80-column terminal.
      EXPECT_LE(row.size(), 79u) << row;
    }
  }
}

}  // namespace
}  // namespace yule
