/*
 * Checks how UTF-8 text becomes code page 437 text with CRLF line ends, wrapped to a width. Most
 * tests write in.txt to a temporary directory, run the letter or finale verb, and compare the
 * output bytes, the messages and the files left. Others call TextConverter directly, through
 * Finale or Wrap, to choose the width or avoid files, and one reads the result back through
 * LetterViewer. The letter verb wraps at 30 characters and ends the file with 0x1A; finale wraps
 * at 79 and adds no such byte.
 */
#include "convert/text_converter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "convert/convert_main.h"
#include "scenes2d/letter_viewer.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::Report;
using convert::TextConverter;
using testing::TempDir;

// Turns file bytes into a string, so that they compare with string literals and print readably on
// failure.
std::string Bytes(const std::vector<std::uint8_t>& v) {
  return {v.begin(), v.end()};
}

TEST(TextConverterTest, LetterWithLfEndsLongLinesAndForeignLetters) {
  TempDir dir;
  // The literals are split because a hex escape takes in every hex digit after it: \xB3 followed
  // directly by d would be read as one number.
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
  // Wrapping counts the characters after replacement. The second line has 26 up to EUR, and "
  // now," would make 31, one too many; with the euro sign counted as one it would have fitted.
  EXPECT_EQ(Bytes(testing::FileBytes(dir.path() / "LETTER.TXT")),
            "Dear Zofia,\r\n"
            "a caf\x82 in L\xA2"
            "dz costs 5 EUR\r\n"
            "now, which is a lot\r\n"
            "\r\n"
            "Bye\r\n"
            "\x1A");
  // The two letters that code page 437 has, \x82 and \xA2 in the output, are not counted as
  // replaced. Those with equal counts come in code point order.
  EXPECT_EQ(run.err,
            "yule-convert: warning: " + (dir.path() / "in.txt").string() +
                ": 3 characters replaced: \xC5\x81\u2192L \u00D71, "
                "\xC5\xBA\u2192z \u00D71, \xE2\x82\xAC\u2192EUR "
                "\u00D71\n")
      << "\xC3\xA9 is in code page 437";
  EXPECT_NE(run.out.find("line 2 wrapped into 2 lines of at most 30"),
            std::string::npos);
}

TEST(TextConverterTest, LetterPlaysInTheViewerLineForLine) {
  TempDir dir;
  // CRLF, a lone CR and a lone LF must each end one line, and the last line has no end at all.
  dir.Write("in.txt",
            "one\r\ntwo\rthree is a line that runs on past thirty\n\tfour");
  ASSERT_EQ(testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                                     (dir.path() / "LETTER.TXT").string()})
                .code,
            0);
  testing::TestDisplay t(dir.path());
  LetterViewer viewer(t.display);
  viewer.LoadLetter("LETTER.TXT");
  // The third line breaks after 28 characters, since " past" would make 33. The tab becomes eight
  // spaces.
  const std::vector<std::string> expected = {"one", "two",
                                             "three is a line that runs on",
                                             "past thirty", "        four"};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(viewer.LetterLine(static_cast<int>(i) + 1), expected[i]) << i;
  // Lines are numbered from 1, so this is the one after the last; the closing 0x1A must not show
  // up as text.
  EXPECT_EQ(viewer.LetterLine(6), "");
}

TEST(TextConverterTest, FinaleKeepsSeventyNineColumnsAndHasNoCtrlZ) {
  TempDir dir;
  const std::string long_line(100, 'x');
  // The byte order mark is dropped, but the two trailing spaces stay, as the line fits. The 100
  // letters hold no space, so they are cut into 79 and 21.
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
  // E9 would start a three-byte sequence in UTF-8, but the j after it cannot continue one, so the
  // place given is that of E9. Columns count from 1.
  dir.Write("in.txt", "fine\nd\xE9j\xE0 vu\n");
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "LETTER.TXT").string()});
  EXPECT_EQ(run.code, 65);
  const std::string in = (dir.path() / "in.txt").string();
  EXPECT_EQ(run.err, "yule-convert: " + in +
                         ": not UTF-8 at line 2, column 2 (byte E9); this "
                         "looks like ISO-8859-1; convert it with `iconv -f "
                         "ISO-8859-1 -t UTF-8 " +
                         in + " > " + (dir.path() / "in-utf8.txt").string() +
                         "`\n");
  // The message suggests in-utf8.txt as a name for the user's own command; the converter must not
  // create it.
  EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"in.txt"});
}

TEST(TextConverterTest, MalformedUtf8IsRefusedWhereItStarts) {
  // The place is where the bad sequence starts, not where it breaks: the text cut short after E2
  // 82 is reported at E2, column 4. A newline starts the next line and sets the column back to 1.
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

// Converts in memory, with no files and at any width. Warnings go into the caller's report, which
// the tests can then inspect.
std::string Finale(const std::string& utf8, int width, Report& report) {
  const std::vector<std::uint8_t> out =
      TextConverter({width, false, 0})
          .ConvertBytes({utf8.begin(), utf8.end()}, "in.txt", report);
  return {out.begin(), out.end()};
}

// One form for each character: what draws nothing leaves nothing, and a
// no-break space keeps its words on one line.
TEST(TextConverterTest, TextIsNormalisedBeforeItIsConverted) {
  // The first four rows are two texts, each written once with composed letters and once with a
  // letter and a combining mark, and both forms must give the same bytes. In the rows of width 9,
  // 1234 and 5678 with the joining \xFF fill a line exactly; a plain space would have let "a 1234"
  // share the first line.
  const struct {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln",
       79,
       "Gr\x81\xE1"
       "e aus K\x94ln\r\n"},
      {"Gru\xCC\x88\xC3\x9F"
       "e aus Ko\xCC\x88ln",
       79,
       "Gr\x81\xE1"
       "e aus K\x94ln\r\n"},
      {"No\xC3\xABl, d\xC3\xA9j\xC3\xA0 vu", 79, "No\x89l, d\x82j\x85 vu\r\n"},
      {"Noe\xCC\x88l, de\xCC\x81ja\xCC\x80 vu", 79,
       "No\x89l, d\x82j\x85 vu\r\n"},
      // U+FE0F, U+200D, U+200B, U+2060, U+FEFF and U+00AD
      {"a\xEF\xB8\x8F"
       "b\xE2\x80\x8D"
       "c\xE2\x80\x8B"
       "d\xE2\x81\xA0"
       "e\xEF\xBB\xBF"
       "f\xC2\xAD"
       "g",
       79, "abcdefg\r\n"},
      // U+202F, U+00A0 and U+2007, where a space would break the line
      {"a 1234\xE2\x80\xAF"
       "5678 b",
       9,
       "a\r\n1234\xFF"
       "5678\r\nb\r\n"},
      {"a 1234\xC2\xA0"
       "5678 b",
       9,
       "a\r\n1234\xFF"
       "5678\r\nb\r\n"},
      {"a 1234\xE2\x80\x87"
       "5678 b",
       9,
       "a\r\n1234\xFF"
       "5678\r\nb\r\n"},
  };
  for (const auto& c : cases) {
    Report report;
    EXPECT_EQ(Finale(c.text, c.width, report), c.expected) << c.text;
    // Invisible characters that are dropped and no-break spaces that become \xFF are no loss, so
    // they raise no warning.
    EXPECT_EQ(report.warnings, std::vector<std::string>{}) << c.text;
  }
}

// A Polish letter with emoji, a mark without a letter of its own, a
// character with no stand-in and a control: a line a kind, the most
// frequent first, and the "wrote" line last.
TEST(TextConverterTest, WhatTheTextLosesIsSummedUpBeforeWhatWasWritten) {
  TempDir dir;
  dir.Write("in.txt",
            "Weso\xC5\x82ych \xC5\x9Awi\xC4\x85t!\n"
            "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 "
            "ja\xC5\xBA\xC5\x84 \xF0\x9F\x8E\x84\xE2\x9D\xA4\xEF\xB8\x8F "
            "q\xCC\x83 \xE8\x81\x96\a\n");
  const std::string in = (dir.path() / "in.txt").string();
  const std::string out = (dir.path() / "L.TXT").string();
  // RunConvert is called directly with one stream for both output and errors, because the order of
  // the warnings and the "wrote" line can be checked only when they share a stream.
  const char* argv[] = {"yule-convert", "letter", in.c_str(), out.c_str()};
  std::ostringstream both;
  ASSERT_EQ(convert::RunConvert(4, argv, both, both), 0) << both.str();
  // Eight kinds are listed and the ninth is summed up as "and 1 more"; the 11 counts characters,
  // not kinds. The variation selector after the heart is not counted as a further loss.
  EXPECT_EQ(
      both.str(),
      "yule-convert: warning: " + in +
          ": 11 characters replaced: \xC4\x85\u2192a \u00D72, "
          "\xC5\x82\u2192l \u00D72, \xC4\x87\u2192c \u00D71, "
          "\xC4\x99\u2192e \u00D71, \xC5\x84\u2192n \u00D71, "
          "\xC5\x9A\u2192S \u00D71, \xC5\x9B\u2192s \u00D71, "
          "\xC5\xBA\u2192z \u00D71, and 1 more\n"
          "yule-convert: warning: " +
          in +
          ": 2 characters left out: U+0303 \u00D71, "
          "\xE8\x81\x96 \u00D71\n"
          "yule-convert: warning: " +
          in +
          ": 2 emoji left out\n"
          "yule-convert: warning: " +
          in +
          ": 1 control character dropped: U+0007 \u00D71\n"
          "yule-convert greeting keeps those characters: it draws them into "
          "cells of the greeting's own font\n"
          "wrote " +
          out + " (41 bytes)\n");
  // What is left out takes no spaces with it, so two stay where the emoji were and one at the end
  // of the line. The size is 15 + 2, 21 + 2 and the final byte, 41 in all.
  EXPECT_EQ(Bytes(testing::FileBytes(out)),
            "Wesolych Swiat!\r\nZaz\xA2lc gesla jazn  q \r\n\x1A");
}

TEST(TextConverterTest, WrapsAtSpacesAndCutsWordsLongerThanTheLine) {
  struct Case {
    std::string line;
    int width;
    std::vector<std::string> expected;
  };
  // An empty line gives one empty line, not none. Spaces at a break are dropped, but an indent is
  // kept. A word longer than the width starts on a line of its own and is then cut, so "a" stays
  // alone although there is room after it.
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

// A right-to-left line is laid out in characters; where the code page
// writes a character longer (the euro sign as EUR) it is wrapped again, so
// that no line is wider than asked. The bytes the fuzzer found, and more.
TEST(TextConverterTest, RightToLeftLinesStayInTheirWidth) {
  const std::string cases[] = {
      "\xEF\xBB\xB7\xC5\xBA costs 5 \xE2\x82\xAC now, which "
      "i\xEF\xBB\xBF"
      "A line with a byte\n",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC "
      "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D\n"};
  for (const std::string& text : cases) {
    // At width 1 even the three letters of EUR have to be split over lines.
    for (const int width : {1, 5, 10, 30}) {
      Report report;
      const std::string out = Finale(text, width, report);
      // start moves past each CRLF, so end - start is the width of a line without its ending.
      std::size_t start = 0;
      for (std::size_t end;
           (end = out.find("\r\n", start)) != std::string::npos;
           start = end + 2)
        EXPECT_LE(end - start, static_cast<std::size_t>(width)) << width;
      // Holds only if the output ends in CRLF, which means that no last line went unmeasured.
      EXPECT_EQ(start, out.size());
    }
  }
}

TEST(TextConverterTest, LetterOverTwoHundredLinesIsWarnedOf) {
  TempDir dir;
  std::string text;
  // 205 short lines that need no wrapping, five over the limit. Too many lines are a warning and
  // not an error, so the exit code stays 0.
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
  // 4194304 / 5 is 838860 with 4 left over, just the length of the last "word", so the text comes
  // to exactly 4 MiB.
  const int words = (4 << 20) / 5;  // "word " each, then a last "word"
  for (int i = 0; i < words; ++i) text += "word ";
  text += "word";
  ASSERT_EQ(text.size(), std::size_t{4} << 20);
  dir.Write("in.txt", text);
  const auto run =
      testing::RunConvertWith({"letter", (dir.path() / "in.txt").string(),
                               (dir.path() / "L.TXT").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // Six words and the spaces between them take 29 characters and a seventh would make 34, over the
  // 30 of a letter. The 838861 words fill 139810 lines and leave one word.
  const int full_lines = (words + 1) / 6;
  const int rest = (words + 1) % 6;
  // The expected text below ends with a line of one word, which is right only for this remainder.
  ASSERT_EQ(rest, 1);
  std::string expected;
  for (int i = 0; i < full_lines; ++i)
    expected += "word word word word word word\r\n";
  expected += "word\r\n\x1a";
  // Compared inside EXPECT_TRUE, so that a failure does not print two strings of four megabytes.
  EXPECT_TRUE(Bytes(testing::FileBytes(dir.path() / "L.TXT")) == expected);
  EXPECT_NE(run.out.find("line 1 wrapped into " +
                         std::to_string(full_lines + 1) + " lines"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace yule
