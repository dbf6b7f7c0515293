// A seeded storm of random key scripts on the headless show: whatever keys
// come when, each run ends with exit code 0 and the closing text.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/render/key_script.h"
#include "hosts/render/renderer.h"
#include "outputs/frame_sink.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

// 200 scripts in four shards, so that ctest runs them side by side.
constexpr int kShards = 4;
constexpr int kScriptsPerShard = 50;

// One random script: a few keys of any kind at any time, from the start or
// from a scene, then Esc late in the letter so that it is always left.
std::string RandomScript(std::mt19937& random) {
  static const std::vector<std::string> kKeys = {
      "Esc",   "Enter",  "Space",   "Up",    "Down",   "Left",   "Right",
      "PgUp",  "PgDn",   "Home",    "End",   "F1",     "F10",    "Alt-X",
      "Alt-Q", "Ctrl-Q", "Ctrl-X",  "a",     "~",      "chr:1",  "chr:255",
      "ext:1", "ext:45", "ext:255", "Alt-Z", "Ctrl-A", "chr:27", "ext:68"};
  static const std::vector<std::string> kScenes = {
      "tree", "outline", "pen", "banner", "letter", "box", "greeting", "end"};
  auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(
        0, from.size() - 1)(random)];
  };
  std::ostringstream script;
  const int count = std::uniform_int_distribution<int>(0, 24)(random);
  for (int i = 0; i < count; ++i) {
    const int tenths = std::uniform_int_distribution<int>(0, 1300)(random);
    const bool from_scene = random() % 2 == 0;
    const std::string at = (from_scene ? pick(kScenes) + "+" : "") +
                           std::to_string(tenths / 10) + "." +
                           std::to_string(tenths % 10);
    script << at << ':' << pick(kKeys) << (random() % 2 ? ' ' : ',');
  }
  script << "letter+" << std::uniform_int_distribution<int>(1, 40)(random)
         << ":Esc";
  return script.str();
}

class KeyStormTest : public ::testing::TestWithParam<int> {};

TEST_P(KeyStormTest, EveryRandomScriptEndsWithExitZeroAndTheClosingText) {
  TempDir data;
  data.CopyAllData();
  RenderOptions options;
  options.data_dir = data.path();
  NullSink quiet_sink;
  std::ostringstream expected;
  std::ostringstream ignored;
  options.keys = *ParseKeyScript("letter+1:Esc", nullptr);
  ASSERT_EQ(RenderShow(options, quiet_sink, expected, ignored).exit_code, 0);
  ASSERT_FALSE(expected.str().empty());

  std::mt19937 random(20261224 + GetParam());
  for (int run = 0; run < kScriptsPerShard; ++run) {
    const std::string script = RandomScript(random);
    std::string error;
    const auto keys = ParseKeyScript(script, &error);
    ASSERT_TRUE(keys.has_value()) << script << ": " << error;
    options.keys = *keys;
    NullSink sink;
    std::ostringstream out;
    std::ostringstream err;
    const RenderOutcome outcome = RenderShow(options, sink, out, err);
    EXPECT_EQ(outcome.exit_code, 0) << script;
    EXPECT_EQ(out.str(), expected.str()) << script;
    // Nothing but the line naming the keys the show ended before.
    const std::string said = err.str();
    EXPECT_TRUE(said.empty() ||
                (said.starts_with("yule-render: warning: the show ended at ") &&
                 said.find('\n') == said.size() - 1))
        << script << ": " << said;
    EXPECT_GT(sink.frames_written(), 0) << script;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, KeyStormTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace yule
