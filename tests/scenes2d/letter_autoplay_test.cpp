#include "scenes2d/letter_autoplay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/folder_source.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(LetterAutoplayTest, CountsLinesAsTheViewerLoadsThem) {
  TempDir dir;
  const FolderSource files(dir.path());
  struct Case {
    std::string text;
    int lines;
  };
  const Case cases[] = {
      {"", 0},           {"one", 1},         {"one\r\ntwo\r\n", 2},
      {"one\r\r\n", 2},  {"a\nb\nc\r\n", 1}, {"one\r\ntwo\x1a\r\nthree\r\n", 2},
      {Lines(199), 199}, {Lines(250), 200},
  };
  for (const Case& c : cases) {
    dir.Write("LETTER.TXT", c.text);
    EXPECT_EQ(CountLetterLines(files, "LETTER.TXT"), c.lines) << c.text;
  }
  EXPECT_EQ(CountLetterLines(files, "MISSING.TXT"), 0);
}

TEST(LetterAutoplayTest, PagesDownEveryFourSecondsThenLeaves) {
  struct Case {
    int lines;
    int page_downs;
  };
  // Last first lines: 1 up to 15 lines, 16 for 30 (1 -> 15 -> 16), 186 for
  // 200 (14 steps to 183, then 186).
  const Case cases[] = {{0, 0},  {1, 0},  {15, 0}, {16, 1},  {29, 1},
                        {30, 2}, {43, 2}, {44, 3}, {200, 14}};
  for (const Case& c : cases) {
    const auto keys = LetterAutoplay(c.lines);
    ASSERT_EQ(static_cast<int>(keys.size()), c.page_downs + 1) << c.lines;
    for (int i = 0; i < c.page_downs; ++i) {
      EXPECT_EQ(keys[i].first, (i + 1) * 4 * kSecond);
      EXPECT_EQ(keys[i].second.code, 0);
      EXPECT_EQ(keys[i].second.scan, 81);
    }
    EXPECT_EQ(keys.back().first, (c.page_downs + 1) * 4 * kSecond);
    EXPECT_EQ(keys.back().second.code, 27);
  }
}

}  // namespace
}  // namespace yule
