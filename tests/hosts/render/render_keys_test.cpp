/*
 * Renders whole shows to PNG frames and reads the pictures back to see what key scripts and the
 * autoplay did to the letter. The fixture writes a LETTER.TXT with text on chosen lines, renders,
 * and looks for ink in the screen rows where those lines should stand at a given moment. Times are
 * taken from the first frame of the letter scene, so the scenes before it may change length
 * without upsetting the checks. The closing text on standard output tells whether a show ran to
 * its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::FrameRow;
using testing::ReadFrameRows;
using testing::ReadIndexedPng;
using testing::RowsWithColour;
using testing::RunRender;
using testing::SceneRows;
using testing::TempDir;

// The two colours that InkAt counts as letter ink.
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kRed = 4;

// A letter of `count` lines, empty but for the given ones.
std::string Letter(int count,
                   const std::vector<std::pair<int, std::string>>& text) {
  // Line numbers count from 1. Two entries for the same line are joined without a space, and an
  // entry beyond `count` is left out.
  std::string letter;
  for (int line = 1; line <= count; ++line) {
    for (const auto& [number, words] : text) {
      if (number == line) letter += words;
    }
    letter += "\r\n";
  }
  return letter;
}

class RenderKeysTest : public ::testing::Test {
 protected:
  // The closing text is replaced so that a finished show prints exactly "Bye" and a newline.
  RenderKeysTest() {
    data_.CopyAllData();
    data_.Write("FINALE.TXT", "Bye\r\n");
  }

  // Renders to PNG frames and returns the rows; fails the test on an error.
  std::vector<FrameRow> Render(std::vector<std::string> args) {
    // The output goes last, after the test's own options. It is the same folder for each call, so
    // a test that renders twice has to clear it in between.
    args.push_back((out_.path() / "frames/").string());
    const auto result = RunRender(data_.path(), args);
    EXPECT_EQ(result.code, 0) << result.err;
    out_text_ = result.out;
    auto rows = ReadFrameRows(out_.path() / "frames");
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::vector<FrameRow>{});
  }

  // The screen rows that hold letter ink in the last frame at or before
  // `time_us`.
  std::vector<int> InkAt(const std::vector<FrameRow>& rows,
                         std::int64_t time_us) {
    // Relies on the rows being in time order: each row that is not too late replaces the one
    // before, and the last such row is the picture on the screen at that time.
    const FrameRow* shown = nullptr;
    for (const FrameRow& row : rows) {
      if (row.time_us <= time_us) shown = &row;
    }
    // A time before the first frame gives an empty list, just as a blank page does.
    if (shown == nullptr) return {};
    auto picture = ReadIndexedPng(out_.path() / "frames" / shown->file);
    EXPECT_TRUE(picture.has_value());
    if (!picture) return {};
    return RowsWithColour(*picture, kGreen, kRed);
  }

  // True for an empty list too, so the callers also check that some ink was found.
  static bool AllWithin(const std::vector<int>& ys, int top, int bottom) {
    return std::all_of(ys.begin(), ys.end(),
                       [&](int y) { return y >= top && y < bottom; });
  }

  TempDir data_;
  TempDir out_;
  std::string out_text_;
};

TEST_F(RenderKeysTest, EndThenEscReachesTheLastPageAndLeaves) {
  data_.Write("LETTER.TXT", Letter(40, {{40, "XXXXXXXXXX"}}));
  const auto rows = Render({"--keys", "letter+1:End letter+2:Esc"});
  const auto letter = SceneRows(rows, "letter");
  ASSERT_FALSE(letter.empty());
  const std::int64_t start = letter.front().time_us;
  // The first page holds only empty lines.
  EXPECT_TRUE(InkAt(rows, start + 900'000).empty());
  // The last page starts at line 26: line 40 is its fifteenth, at y = 180.
  const auto ink = InkAt(rows, start + 1'800'000);
  EXPECT_FALSE(ink.empty());
  // Lines are 12 pixels apart and the first starts at y = 12, so the fifteenth starts at 12 + 14 *
  // 12 = 180. The band is 16 rows high.
  EXPECT_TRUE(AllWithin(ink, 180, 196));
  const auto box = SceneRows(rows, "box");
  ASSERT_FALSE(box.empty());
  // Esc comes 2 s into the letter, which leaves half a second for the change to the box.
  EXPECT_LT(box.front().time_us, start + 2'500'000);
  EXPECT_EQ(out_text_, "Bye\n");
}

TEST_F(RenderKeysTest, AutoplayPagesThroughTheLetterAndLeaves) {
  // 30 lines: pages from lines 1, 15 and 16, then Esc 12 s in.
  data_.Write("LETTER.TXT", Letter(30, {{1, "A"}, {16, "B"}, {30, "C"}}));
  const auto rows = Render({});
  const auto letter = SceneRows(rows, "letter");
  ASSERT_FALSE(letter.empty());
  const std::int64_t start = letter.front().time_us;
  // The samples at 2, 6 and 10 s lie in the middle of three equal shares of the 12 s, well away
  // from the page turns.
  const auto first = InkAt(rows, start + 2'000'000);
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(AllWithin(first, 12, 28));
  const auto second = InkAt(rows, start + 6'000'000);
  EXPECT_FALSE(second.empty());
  EXPECT_TRUE(AllWithin(second, 24, 40));
  const auto last = InkAt(rows, start + 10'000'000);
  // The last page shows B at the top and C at the bottom. This check makes sure C is there; the
  // next one allows ink in those two bands and nowhere else.
  EXPECT_TRUE(
      std::any_of(last.begin(), last.end(), [](int y) { return y >= 180; }));
  EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](int y) {
    return (y >= 12 && y < 28) || (y >= 180 && y < 196);
  }));
  const auto box = SceneRows(rows, "box");
  ASSERT_FALSE(box.empty());
  EXPECT_GE(box.front().time_us, start + 12'000'000 - 50'000);
  EXPECT_LT(box.front().time_us, start + 12'500'000);
  EXPECT_EQ(out_text_, "Bye\n");
}

// One page of 60 words stays 20 s, its reading time, or the time given.
TEST_F(RenderKeysTest, AutoplayLeavesAPageForItsReadingTime) {
  // Fifteen words of one letter, so four such lines make the 60 words.
  const std::string fifteen = "a b c d e f g h i j k l m n o";
  data_.Write(
      "LETTER.TXT",
      Letter(4, {{1, fifteen}, {2, fifteen}, {3, fifteen}, {4, fifteen}}));
  const std::pair<std::vector<std::string>, std::int64_t> cases[] = {
      {{}, 20'000'000}, {{"--page-seconds", "7"}, 7'000'000}};
  for (const auto& [args, stay_us] : cases) {
    // Otherwise the second pass would meet the frames of the first in the same folder.
    std::filesystem::remove_all(out_.path() / "frames");
    const auto rows = Render(args);
    const auto letter = SceneRows(rows, "letter");
    const auto box = SceneRows(rows, "box");
    ASSERT_FALSE(letter.empty());
    ASSERT_FALSE(box.empty());
    // The page is on the screen until Esc; the box follows within 0.5 s.
    const auto ink = InkAt(rows, letter.front().time_us + stay_us - 100'000);
    EXPECT_FALSE(ink.empty());
    // Four lines take the rows from 12 up to 12 + 3 * 12 + 16 = 64.
    EXPECT_TRUE(AllWithin(ink, 12, 64));
    const std::int64_t left = box.front().time_us - letter.front().time_us;
    EXPECT_GE(left, stay_us - 50'000) << stay_us;
    EXPECT_LT(left, stay_us + 500'000) << stay_us;
  }
}

TEST_F(RenderKeysTest, WithoutAutoplayTheLetterWaitsUntilTheRangeEnds) {
  const auto rows = Render({"--no-autoplay", "--to", "60"});
  EXPECT_FALSE(SceneRows(rows, "letter").empty());
  EXPECT_TRUE(SceneRows(rows, "box").empty());
  // The output runs almost to the 60 s limit, so the range ended the render and not the show. That
  // is also why no closing text was printed.
  EXPECT_GT(rows.back().time_us, 59'000'000);
  EXPECT_EQ(out_text_, "");
}

TEST_F(RenderKeysTest, AnAbsoluteKeyDuringTheLetterKeepsAutoplay) {
  // Space at 30 s falls in the letter; only letter+ keys take it over.
  const auto rows = Render({"--keys", "30:Space"});
  EXPECT_FALSE(SceneRows(rows, "letter").empty());
  EXPECT_FALSE(SceneRows(rows, "greeting").empty());
  EXPECT_EQ(out_text_, "Bye\n");
}

TEST_F(RenderKeysTest, ALetterKeyTurnsAutoplayOff) {
  // The key lies beyond the end of the range and is not pressed. Merely naming a letter+ key hands
  // the paging over to the script, and with no Esc the letter stays.
  const auto rows = Render({"--keys", "letter+100:Esc", "--to", "60"});
  EXPECT_FALSE(SceneRows(rows, "letter").empty());
  EXPECT_TRUE(SceneRows(rows, "box").empty());
}

TEST_F(RenderKeysTest, AKeyForALaterSceneKeepsAutoplay) {
  const auto rows = Render({"--keys", "box+0.5:Esc"});
  const auto letter = SceneRows(rows, "letter");
  const auto box = SceneRows(rows, "box");
  ASSERT_FALSE(letter.empty());
  ASSERT_FALSE(box.empty());
  // Esc half a second into the box cuts it short.
  EXPECT_LT(box.size(), 60u);
  EXPECT_EQ(out_text_, "Bye\n");
}

TEST(RenderTimeLimitTest, AShowThatNeverEndsFailsAtTheTimeLimit) {
  TempDir data;
  data.CopyAllData();
  TempDir out;
  RenderOptions process;
  // The limit is set through the process options rather than an argument. Without the autoplay the
  // letter waits for a key that does not come, so the 40 s are sure to run out.
  process.time_limit = 40 * kSecond;
  const auto result = RunRender(
      data.path(), {"--no-autoplay", (out.path() / "never.gif").string()},
      process);
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("still running after 40 s of emulated time"),
            std::string::npos)
      << result.err;
  EXPECT_TRUE(testing::FolderEntries(out.path()).empty());
}

// Keys the show ended before are named in one warning; the played ones and
// those past the end of a range are not.
TEST_F(RenderKeysTest, KeysPastTheEndOfTheShowAreNamed) {
  // In the first case the letter has not begun when Alt-X ends the show, so letter+3 has no time
  // at all and is listed with 200:Esc. In the last case the range ends at 0.5 s, before the show
  // does, and nothing is reported even though Alt-X was not reached either.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--keys", "0.5:a 1:Alt-X 200:Esc letter+3:F1"},
       "yule-render: warning: the show ended at 1.09 s; not pressed: "
       "200:Esc, letter+3:F1\n"},
      {{"--keys", "1:Alt-X tree+1.5:x"},
       "yule-render: warning: the show ended at 1.02 s; not pressed: "
       "tree+1.5:x\n"},
      {{"--keys", "1:Alt-X tree+0.5:x"}, ""},
      {{"--keys", "1:Alt-X 200:Esc", "--to", "0.5"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Drops the line that names the written file, so standard error can be compared whole with the
    // warning, or with nothing.
    args.push_back("--quiet");
    args.push_back((out_.path() / "show.gif").string());
    const auto result = RunRender(data_.path(), args);
    EXPECT_EQ(result.code, 0) << c.args[1];
    EXPECT_EQ(result.err, c.err) << c.args[1];
  }
}

}  // namespace
}  // namespace yule
