/*
 * Checks how the arguments of yule turn into options, a printed answer or a refusal.
 * ParseYuleCommandLine returns options when the show should play and nothing once it has printed
 * help or the version to the given stream. For a command line it cannot accept it throws
 * UsageError. The tests call it directly, without starting the program.
 */
#include "cli/yule_command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line.h"
#include "support/test_machine.h"

namespace yule {
namespace {

// A command line and the whole message its UsageError must carry.
struct Refusal {
  std::vector<std::string> args;
  std::string message;
};

TEST(YuleCommandLineTest, NoArgumentsJustPlays) {
  std::ostringstream out;
  const auto options = ParseYuleCommandLine({}, out);
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->data_dir.empty());
  EXPECT_FALSE(options->no_wait);
  // A plain start prints nothing, as the stream is only for answers such as the help.
  EXPECT_EQ(out.str(), "");
}

TEST(YuleCommandLineTest, NoWaitLeavesOutTheTextScreen) {
  std::ostringstream out;
  const auto options = ParseYuleCommandLine({"--no-wait"}, out);
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->no_wait);
}

TEST(YuleCommandLineTest, DataInBothSpellings) {
  testing::TempDir dir;
  const std::string path = dir.path().string();
  // The value may follow as an argument of its own or after an equals sign. The scratch folder is
  // a real one because a folder that does not exist is refused.
  for (const auto& args : {std::vector<std::string>{"--data", path},
                           std::vector<std::string>{"--data=" + path}}) {
    std::ostringstream out;
    const auto options = ParseYuleCommandLine(args, out);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->data_dir, path);
  }
}

TEST(YuleCommandLineTest, HelpTellsTheLetterKeysAndVersionTheNumber) {
  std::ostringstream help;
  // An empty result tells the caller to end without playing; the text is already in the stream by
  // then.
  EXPECT_FALSE(ParseYuleCommandLine({"--help"}, help).has_value());
  EXPECT_TRUE(help.str().starts_with("Usage: yule [--data DIR]")) << help.str();
  for (const char* words : {"--data DIR", "--no-wait", "at most 30 seconds",
                            "PgUp, PgDn and Enter a page",
                            "Esc goes on with the show", "yule-render"}) {
    EXPECT_NE(help.str().find(words), std::string::npos) << words;
  }
  std::ostringstream version;
  EXPECT_FALSE(ParseYuleCommandLine({"--version"}, version).has_value());
  EXPECT_EQ(version.str(), std::string("yule ") + YULE_VERSION + "\n");
}

TEST(YuleCommandLineTest, AnythingElseIsRefused) {
  const std::vector<Refusal> cases = {
      {{"show.gif"},
       "unexpected argument \"show.gif\": yule takes no arguments"},
      {{"--keys", "1:Esc"}, "unknown option \"--keys\""},
      {{"-v"}, "unknown option \"-v\""},
      {{"--data"}, "--data needs a value"},
      {{"--data", "/nonexistent-folder"},
       "--data \"/nonexistent-folder\": no such folder"},
      {{"--data", ".", "--data=."},
       "--data is given more than once (\".\" and \".\")"},
  };
  for (const Refusal& c : cases) {
    std::ostringstream out;
    try {
      ParseYuleCommandLine(c.args, out);
      // Reached only when nothing was thrown. Without it an accepted command line would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.message, c.message);
    }
    // The message travels in the exception alone, so nothing may have been printed before the
    // refusal.
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace yule
