#include "convert/composed_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

using convert::ComposeGlyph;
using convert::Glyph;
using convert::GlyphTable;

GlyphTable ShowFont() {
  const std::vector<std::uint8_t> file =
      testing::FileBytes(testing::DataDir() / "medieval.fnt");
  GlyphTable table{};
  for (int code = 0; code < 256; ++code)
    std::copy_n(file.begin() + 32 * code, 16, table.begin() + 16 * code);
  return table;
}

Glyph ShowGlyph(const GlyphTable& show, char code) {
  Glyph glyph;
  std::copy_n(show.begin() + 16 * code, 16, glyph.begin());
  return glyph;
}

bool InkIn(const Glyph& glyph, int first, int last) {
  return std::any_of(glyph.begin() + first, glyph.begin() + last + 1,
                     [](std::uint8_t row) { return row != 0; });
}

struct Case {
  char32_t letter;
  char base;
  enum { kAbove, kBelow, kCapitalAbove } mark;
};

// The letters of Polish, Czech, Slovak, Hungarian, Romanian, Turkish,
// Norwegian, Portuguese and the Baltic languages that code page 437 lacks.
constexpr Case kCases[] = {
    {U'ą', 'a', Case::kBelow},        {U'ć', 'c', Case::kAbove},
    {U'ę', 'e', Case::kBelow},        {U'ń', 'n', Case::kAbove},
    {U'ś', 's', Case::kAbove},        {U'ź', 'z', Case::kAbove},
    {U'ż', 'z', Case::kAbove},        {U'ě', 'e', Case::kAbove},
    {U'š', 's', Case::kAbove},        {U'č', 'c', Case::kAbove},
    {U'ř', 'r', Case::kAbove},        {U'ž', 'z', Case::kAbove},
    {U'ý', 'y', Case::kAbove},        {U'ů', 'u', Case::kAbove},
    {U'ň', 'n', Case::kAbove},        {U'ŕ', 'r', Case::kAbove},
    {U'ő', 'o', Case::kAbove},        {U'ű', 'u', Case::kAbove},
    {U'ă', 'a', Case::kAbove},        {U'ș', 's', Case::kBelow},
    {U'ț', 't', Case::kBelow},        {U'ğ', 'g', Case::kAbove},
    {U'ş', 's', Case::kBelow},        {U'ã', 'a', Case::kAbove},
    {U'õ', 'o', Case::kAbove},        {U'ā', 'a', Case::kAbove},
    {U'ē', 'e', Case::kAbove},        {U'ū', 'u', Case::kAbove},
    {U'ņ', 'n', Case::kBelow},        {U'ė', 'e', Case::kAbove},
    {U'ų', 'u', Case::kBelow},        {U'Ś', 'S', Case::kCapitalAbove},
    {U'Ź', 'Z', Case::kCapitalAbove}, {U'Ż', 'Z', Case::kCapitalAbove},
    {U'Č', 'C', Case::kCapitalAbove}, {U'Ř', 'R', Case::kCapitalAbove},
    {U'Ő', 'O', Case::kCapitalAbove}, {U'Ű', 'U', Case::kCapitalAbove},
    {U'Ă', 'A', Case::kCapitalAbove}, {U'İ', 'I', Case::kCapitalAbove},
    {U'Ș', 'S', Case::kBelow},        {U'Ţ', 'T', Case::kBelow},
    {U'Ą', 'A', Case::kBelow},        {U'Ę', 'E', Case::kBelow},
};

TEST(ComposedGlyphsTest, MarksKeepTheShowsLetterAndInkTheirOwnRows) {
  const GlyphTable show = ShowFont();
  std::map<Glyph, char32_t> seen;
  for (const Case& c : kCases) {
    const std::string name = Utf8Of(c.letter);
    const auto glyph = ComposeGlyph(show, c.letter);
    ASSERT_TRUE(glyph) << name;
    const Glyph base = ShowGlyph(show, c.base);
    if (c.mark == Case::kBelow) {
      // The letter as the show draws it, and the mark in the descender
      // rows under it.
      EXPECT_TRUE(std::equal(base.begin(), base.begin() + 13, glyph->begin()))
          << name;
      EXPECT_TRUE(InkIn(*glyph, 13, 14)) << name;
    } else if (c.mark == Case::kAbove) {
      // The body from the x-height down is the show's; the mark is inked
      // in the blank rows above it, a row apart.
      EXPECT_TRUE(std::equal(base.begin() + 6, base.end(), glyph->begin() + 6))
          << name;
      EXPECT_TRUE(InkIn(*glyph, 2, 4)) << name;
      EXPECT_FALSE(InkIn(*glyph, 5, 5)) << name;
    } else {
      // Squashed below the rows the line above covers (0 to 2), the mark
      // on its own rows, a blank one between it and the letter.
      EXPECT_FALSE(InkIn(*glyph, 0, 2)) << name;
      EXPECT_TRUE(InkIn(*glyph, 3, 5)) << name;
      EXPECT_FALSE(InkIn(*glyph, 6, 6)) << name;
      EXPECT_TRUE(InkIn(*glyph, 7, 7)) << name;
      EXPECT_TRUE(InkIn(*glyph, 12, 12)) << name;
    }
    EXPECT_NE(*glyph, base) << name;
    const auto [where, fresh] = seen.emplace(*glyph, c.letter);
    EXPECT_TRUE(fresh) << name << " looks like " << Utf8Of(where->second);
  }
}

TEST(ComposedGlyphsTest, DotlessAndStrokedLettersAndWhatItCannotDraw) {
  const GlyphTable show = ShowFont();
  const Glyph i = ShowGlyph(show, 'i');
  const auto dotless = ComposeGlyph(show, U'ı');
  ASSERT_TRUE(dotless);
  EXPECT_FALSE(InkIn(*dotless, 0, 5));
  EXPECT_TRUE(std::equal(i.begin() + 6, i.end(), dotless->begin() + 6));
  // Stroked, joined from two letters, or drawn whole: each a glyph of its
  // own, clear of the rows the line above covers.
  const std::pair<char32_t, char> own[] = {
      {U'ł', 'l'}, {U'Ł', 'L'}, {U'ø', 'o'}, {U'Ø', 'O'}, {U'đ', 'd'},
      {U'ħ', 'h'}, {U'Ð', 'D'}, {U'ð', 'd'}, {U'þ', 'p'}, {U'Þ', 'P'},
      {U'œ', 'o'}, {U'Œ', 'O'}, {U'ŋ', 'n'}, {U'Ŋ', 'N'}, {U'ĸ', 'k'}};
  for (const auto& [letter, base] : own) {
    const auto glyph = ComposeGlyph(show, letter);
    ASSERT_TRUE(glyph) << Utf8Of(letter);
    EXPECT_FALSE(InkIn(*glyph, 0, 2)) << Utf8Of(letter);
    EXPECT_NE(*glyph, ShowGlyph(show, base)) << Utf8Of(letter);
  }
  // Not Latin letters with a mark we draw: Greek, Cyrillic, a sign, and
  // a letter of two marks.
  for (const char32_t other : {U'α', U'ж', U'€', U'ệ', U'a'})
    EXPECT_FALSE(ComposeGlyph(show, other)) << Utf8Of(other);
}

}  // namespace
}  // namespace yule
