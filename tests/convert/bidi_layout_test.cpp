/*
 * Checks how a paragraph of UTF-32 text becomes lines of limited width in visual order. One table
 * compares Hebrew, Arabic and mixed paragraphs with their exact lines, a second test holds plain
 * left-to-right text to what TextConverter::Wrap makes of it, and a third asks HasRightToLeft
 * about texts on both sides of its answer. The layout tests call LayOutLines without asking
 * HasRightToLeft first, so the layout has to cope with either kind of text.
 */
#include "convert/bidi_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/text_converter.h"

namespace yule {
namespace {

using convert::HasRightToLeft;
using convert::LayOutLines;
using Lines = std::vector<std::u32string>;

struct LayoutCase {
  const char* what;
  std::u32string_view paragraph;
  // Both the limit on a line's characters and the column that right alignment pads to: at 12, the
  // nine characters of the first case get three spaces in front.
  int width;
  Lines lines;  // as the show draws them, left to right
};

// Expected lines are spelled in escapes: in visual order, as the bytes go.
const LayoutCase kLayouts[] = {
    {"Hebrew reversed and right-aligned",
     U"שלום עולם",
     12,
     {U"   \u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9"}},
    {"digits and Latin words keep their own order",
     U"שנה 2024 Merry Xmas!",
     30,
     {U"          !Merry Xmas 2024 \u05D4\u05E0\u05E9"}},
    {"a Hebrew word in a left-to-right line, not aligned",
     U"Hi שלום!",
     30,
     {U"Hi \u05DD\u05D5\u05DC\u05E9!"}},
    {"Arabic initial, medial and final forms",
     U"محمد",
     6,
     {U"  \uFEAA\uFEE4\uFEA4\uFEE3"}},
    {"a joined lam-alef ligature, the meem after it alone",
     U"سلام",
     6,
     {U"   \uFEE1\uFEFC\uFEB3"}},
    {"an isolated lam-alef ligature", U"لا", 2, {U" \uFEFB"}},
    {"brackets mirrored in a right-to-left run",
     U"אב (גד) ה",
     9,
     {U"\u05D4 (\u05D3\u05D2) \u05D1\u05D0"}},
    {"each line of a long paragraph reversed on its own",
     U"אבג דהו זחט  יכל מנס",
     8,
     {U" \u05D5\u05D4\u05D3 \u05D2\u05D1\u05D0",
      U"\u05DC\u05DB\u05D9  \u05D8\u05D7\u05D6", U"     \u05E1\u05E0\u05DE"}},
    {"a word longer than a line cut",
     U"אבגדהוזחטי",
     4,
     {U"\u05D3\u05D2\u05D1\u05D0", U"\u05D7\u05D6\u05D5\u05D4",
      U"  \u05D9\u05D8"}},
    {"an override obeyed and dropped",
     U"abc \u202Exyz\u202C.",
     30,
     {U"abc zyx."}},
};

TEST(BidiLayoutTest, LaysOutParagraphsInVisualOrder) {
  for (const LayoutCase& layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    // Whole vectors are compared, so the number of lines and every space count. In the long
    // paragraph at width 8, the space at each break is gone, while the two spaces inside the
    // second line stay.
    EXPECT_EQ(LayOutLines(layout.paragraph, layout.width), layout.lines);
  }
}

// Without right-to-left characters a paragraph breaks exactly where
// TextConverter::Wrap breaks a line, and nothing in it moves.
TEST(BidiLayoutTest, LeftToRightTextIsOnlyWrapped) {
  const std::string_view paragraphs[] = {
      "",
      "Merry Christmas (and a happy new year)",
      "  indented words here",
      "a supercalifragilistic word",
      "x      y   ",
      "trailing spaces       "};
  for (const std::string_view paragraph : paragraphs) {
    SCOPED_TRACE(paragraph);
    Lines wrapped;
    // The paragraphs are ASCII, so widening each byte to a char32_t gives the right code point
    // here and in the call below. A character of several UTF-8 bytes would be torn apart.
    for (const std::string& line : convert::TextConverter::Wrap(paragraph, 8))
      wrapped.emplace_back(line.begin(), line.end());
    EXPECT_EQ(
        LayOutLines(std::u32string(paragraph.begin(), paragraph.end()), 8),
        wrapped);
  }
}

TEST(BidiLayoutTest, TellsTextsWhoseCharactersMayMove) {
  const struct {
    std::u32string_view text;
    bool right_to_left;
  } kTexts[] = {
      {U"Merry Christmas 2024 (ä ß € ł)", false},
      {U"Ελληνικά и кириллица", false},
      {U"shalom שלום", true},
      {U"سلام", true},
      {U"\u0661\u0662\u0663", true},  // Arabic-Indic digits
      {U"\u202Eoverride", true},
      {U"\u2067isolate", true},
  };
  for (const auto& text : kTexts) {
    // A failure prints the first code point as a number, which needs a text that is not empty.
    EXPECT_EQ(HasRightToLeft(text.text), text.right_to_left)
        << static_cast<unsigned>(text.text.front());
  }
}

}  // namespace
}  // namespace yule
