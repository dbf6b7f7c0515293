#include "scenes2d/letter_autoplay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

TEST(LetterAutoplayTest, ReadsLinesAsTheViewerLoadsThem) {
  TempDir dir;
  const FolderSource files(dir.path());
  struct Case {
    std::string text;
    std::size_t lines;
  };
  const Case cases[] = {
      {"", 0},           {"one", 1},         {"one\r\ntwo\r\n", 2},
      {"one\r\r\n", 2},  {"a\nb\nc\r\n", 1}, {"one\r\ntwo\x1a\r\nthree\r\n", 2},
      {Lines(199), 199}, {Lines(250), 200},
  };
  for (const Case& c : cases) {
    dir.Write("LETTER.TXT", c.text);
    EXPECT_EQ(ReadShownLetter(files, "LETTER.TXT").size(), c.lines) << c.text;
  }
  dir.Write("LETTER.TXT", std::string(40, 'x') + "\r\n");
  EXPECT_EQ(ReadShownLetter(files, "LETTER.TXT"),
            std::vector<std::string>{std::string(30, 'x')});
  EXPECT_TRUE(ReadShownLetter(files, "MISSING.TXT").empty());
}

TEST(LetterAutoplayTest, PagesDownAsTheViewerPagesThenLeaves) {
  struct Case {
    int lines;
    int page_downs;
  };
  // Last first lines: 1 up to 15 lines, 16 for 30 (1 -> 15 -> 16), 186 for
  // 200 (14 steps to 183, then 186).
  const Case cases[] = {{0, 0},  {1, 0},  {15, 0}, {16, 1},  {29, 1},
                        {30, 2}, {43, 2}, {44, 3}, {200, 14}};
  for (const Case& c : cases) {
    const auto keys = LetterAutoplay(
        std::vector<std::string>(static_cast<std::size_t>(c.lines)),
        4 * kSecond);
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

// `count` lines of `words` one-letter words each (15 fill a shown line).
std::vector<std::string> Words(int count, int words) {
  std::string line;
  for (int i = 0; i < words; ++i) line += i == 0 ? "a" : " a";
  return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> letter;
  for (auto& part : parts)
    letter.insert(letter.end(), part.begin(), part.end());
  return letter;
}

TEST(LetterAutoplayTest, EachPageStaysItsReadingTime) {
  struct Case {
    const char* what;
    std::vector<std::string> letter;
    std::optional<Nanos> page_time;
    std::vector<Nanos> keys;  // the page downs, then Esc
  };
  const Case cases[] = {
      // 60 words at 180 a minute.
      {"60 words", Words(4, 15), std::nullopt, {20 * kSecond}},
      // 45 words, however far apart.
      {"blanks between words",
       std::vector<std::string>(15, " w  w\tw "),
       std::nullopt,
       {15 * kSecond}},
      {"a short page", Words(1, 3), std::nullopt, {4 * kSecond}},
      {"an empty letter", {}, std::nullopt, {4 * kSecond}},
      // 225 words would take 75 s.
      {"a full page", Words(15, 15), std::nullopt, {30 * kSecond}},
      {"a fixed time", Words(4, 15), 7 * kSecond, {7 * kSecond}},
      // Pages from lines 1, 15 and 16: 60 words, none, then 15 words.
      {"three pages",
       Joined({Words(4, 15), Words(25, 0), Words(1, 15)}),
       std::nullopt,
       {20 * kSecond, 24 * kSecond, 29 * kSecond}},
      {"three pages, fixed",
       Joined({Words(4, 15), Words(25, 0), Words(1, 15)}),
       7 * kSecond,
       {7 * kSecond, 14 * kSecond, 21 * kSecond}},
  };
  for (const Case& c : cases) {
    const auto keys = LetterAutoplay(c.letter, c.page_time);
    std::vector<Nanos> times;
    for (const auto& [at, key] : keys) times.push_back(at);
    EXPECT_EQ(times, c.keys) << c.what;
    EXPECT_EQ(keys.back().second.code, 27) << c.what;
  }
}

}  // namespace
}  // namespace yule
