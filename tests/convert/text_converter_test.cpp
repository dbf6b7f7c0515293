/*
 * Runs the converter on UTF-8 texts and compares its output byte for byte with code page 437 text
 * in CR LF lines. Most tests write in.txt to a temporary directory, run the letter or finale verb
 * and then look at the exit code, the messages and the file. Letters wrap at 30 columns and end
 * with a Ctrl-Z, while finales wrap at 79 and have none. One test reads the letter back through
 * the viewer that shows it, and another calls the wrapping function directly.
 */
#include "convert/text_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "scenes2d/letter_viewer.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::TextConverter;
using testing::TempDir;

// Turns file bytes into a string, zeros included, so they can be compared with literals.
std::string Bytes(const std::vector<std::uint8_t>& v) {
  return {v.begin(), v.end()};
}

TEST(TextConverterTest, LetterWithLfEndsLongLinesAndForeignLetters) {
  TempDir dir;
  // The literal is split before the d because a hex escape takes in every hex digit that follows,
  // and \xB3d would be read as one number.
  dir.Write("in.txt",
            "Dear Zofia,\n"
            "a caf\xC3\xA9 in \xC5\x81\xC3\xB3"
            "d\xC5\xBA costs 5 \xE2\x82\xAC now, "
            "which is a lot\n"
            "\n"
            "Bye\n");
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "LETTER.TXT").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // Wrapping counts the converted text. With the euro sign as one character the line up to "now,"
  // would be 29 columns and fit, but EUR makes it 31, so "now," moves down.
  EXPECT_EQ(Bytes(testing::FileBytes(dir.path() / "LETTER.TXT")),
            "Dear Zofia,\r\n"
            "a caf\x82 in L\xA2"
            "dz costs 5 EUR\r\n"
            "now, which is a lot\r\n"
            "\r\n"
            "Bye\r\n"
            "\x1A");
  // Columns count characters of the source, not bytes or converted letters: the two-byte é at
  // column 6 moves what follows by one, and the euro sign stands at 24.
  const std::string where =
      (dir.path() / "in.txt").string() + ": line 2, column ";
  EXPECT_NE(
      run.err.find(where + "11: \xC5\x81 is not in code page 437, L written"),
      std::string::npos)
      << run.err;
  EXPECT_NE(
      run.err.find(where + "14: \xC5\xBA is not in code page 437, z written"),
      std::string::npos)
      << run.err;
  EXPECT_NE(
      run.err.find(where +
                   "24: \xE2\x82\xAC is not in code page 437, EUR written"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("column 6"), std::string::npos)
      << "é is in code page 437";
  // The wrapping is reported on standard output, apart from the warnings about letters.
  EXPECT_NE(run.out.find("line 2 wrapped into 2 lines of at most 30"),
            std::string::npos);
}

TEST(TextConverterTest, LetterPlaysInTheViewerLineForLine) {
  TempDir dir;
  // Mixes CR LF, a lone CR and a lone LF, each of which ends one line, and leaves the last line
  // without an end. The tab at the start of a line becomes eight spaces.
  dir.Write("in.txt",
            "one\r\ntwo\rthree is a line that runs on past thirty\n\tfour");
  ASSERT_EQ(testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                                     (dir.path() / "LETTER.TXT").string()})
                .code,
            0);
  testing::TestDisplay t(dir.path());
  LetterViewer viewer(t.display);
  viewer.LoadLetter("LETTER.TXT");
  const std::vector<std::string> expected = {"one", "two",
                                             "three is a line that runs on",
                                             "past thirty", "        four"};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(viewer.LetterLine(static_cast<int>(i) + 1), expected[i]) << i;
  // The viewer counts lines from 1, and the Ctrl-Z that ends the file must not show up as a sixth
  // line.
  EXPECT_EQ(viewer.LetterLine(6), "");
}

TEST(TextConverterTest, FinaleKeepsSeventyNineColumnsAndHasNoCtrlZ) {
  TempDir dir;
  const std::string long_line(100, 'x');
  // The byte order mark at the front must vanish. The two spaces after the box characters stay,
  // since that line fits, and the 100 letters without a space are cut into 79 and 21.
  dir.Write("in.txt", "\xEF\xBB\xBF\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97  \n" +
                          long_line + "\n");
  ASSERT_EQ(testing::RunConvertWith({"finale", (dir.path() / "in.txt").string(),
                                     (dir.path() / "FINALE.TXT").string()})
                .code,
            0);
  EXPECT_EQ(Bytes(testing::FileBytes(dir.path() / "FINALE.TXT")),
            "\xC9\xCD\xBB  \r\n" + std::string(79, 'x') + "\r\n" +
                std::string(21, 'x') + "\r\n");
}

TEST(TextConverterTest, TextThatIsNotUtf8IsRefusedWithItsPlace) {
  TempDir dir;
  // E9 is é in Latin-1, but in UTF-8 it needs continuation bytes, and a j follows. Only this first
  // bad byte is reported, not the E0 after it.
  dir.Write("in.txt", "fine\nd\xE9j\xE0 vu\n");
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "LETTER.TXT").string()});
  EXPECT_EQ(run.code, 65);
  EXPECT_EQ(run.err, "yule-convert: " + (dir.path() / "in.txt").string() +
                         ": not UTF-8 at line 2, column 2 (byte E9)\n");
  EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"in.txt"});
}

TEST(TextConverterTest, MalformedUtf8IsRefusedWhereItStarts) {
  // The place is where the bad sequence begins, even if the fault shows later: the cut-off one
  // after "ok " is found at the end of the text but reported at column 4. Columns start again at 1
  // on each line.
  const struct {
    std::string text;
    std::string place;
  } cases[] = {
      {"ab\xC0\x80", "line 1, column 3 (byte C0)"},           // overlong
      {"\xED\xA0\x80", "line 1, column 1 (byte ED)"},         // surrogate
      {"x\n\xF4\x90\x80\x80", "line 2, column 1 (byte F4)"},  // past U+10FFFF
      {"ok \xE2\x82", "line 1, column 4 (byte E2)"},          // cut short
      {"\x80", "line 1, column 1 (byte 80)"},                 // no lead byte
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in.txt", c.text);
    const auto run =
        testing::RunConvertWith({"finale", (dir.path() / "in.txt").string(),
                                 (dir.path() / "F.TXT").string()});
    EXPECT_EQ(run.code, 65) << c.place;
    EXPECT_NE(run.err.find(": not UTF-8 at " + c.place), std::string::npos)
        << run.err;
    EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"in.txt"});
  }
}

TEST(TextConverterTest, WrapsAtSpacesAndCutsWordsLongerThanTheLine) {
  struct Case {
    std::string line;
    int width;
    std::vector<std::string> expected;
  };
  // An empty line gives one empty line, so blank lines survive. Spaces at a break are dropped, but
  // an indent is kept and counts towards the width. A word too long for any line starts on a new
  // one and is then cut, so "a" stands alone before "veryl".
  const Case cases[] = {
      {"", 5, {""}},
      {"exact", 5, {"exact"}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      {"ab    cd", 5, {"ab", "cd"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"  indented line", 10, {"  indented", "line"}},
      {"trailing   ", 8, {"trailing"}},
      {"a verylongword", 5, {"a", "veryl", "ongwo", "rd"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextConverter::Wrap(c.line, c.width), c.expected) << c.line;
}

TEST(TextConverterTest, LetterOverTwoHundredLinesIsWarnedOf) {
  TempDir dir;
  std::string text;
  // Five lines above the limit still convert with exit 0; only a warning follows, and the closing
  // Ctrl-Z is not counted as a line.
  for (int i = 0; i < 205; ++i) text += "line\n";
  dir.Write("in.txt", text);
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "L.TXT").string()});
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.err.find("makes 205 lines; the show reads only the first 200"),
            std::string::npos);
}

// The largest text the converter reads, as one line of words: it wraps into
// lines of six words each, all of them kept.
TEST(TextConverterTest, AFourMegabyteLineWrapsWhole) {
  TempDir dir;
  std::string text;
  // 4194304 / 5 gives 838860 words with a space, 4194300 bytes, and the last "word" fills the
  // remaining four exactly.
  const int words = (4 << 20) / 5;  // "word " each, then a last "word"
  for (int i = 0; i < words; ++i) text += "word ";
  text += "word";
  ASSERT_EQ(text.size(), std::size_t{4} << 20);
  dir.Write("in.txt", text);
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "L.TXT").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // Six words take 29 columns and a seventh would need 34. The 838861 words make 139810 full lines
  // and leave one word for a last line.
  const int full_lines = (words + 1) / 6;
  const int rest = (words + 1) % 6;
  ASSERT_EQ(rest, 1);
  std::string expected;
  for (int i = 0; i < full_lines; ++i)
    expected += "word word word word word word\r\n";
  expected += "word\r\n\x1a";
  // Compared as a plain truth value, since EXPECT_EQ would print megabytes of text on a mismatch.
  EXPECT_TRUE(Bytes(testing::FileBytes(dir.path() / "L.TXT")) == expected);
  EXPECT_NE(run.out.find("line 1 wrapped into " +
                         std::to_string(full_lines + 1) + " lines"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace yule
