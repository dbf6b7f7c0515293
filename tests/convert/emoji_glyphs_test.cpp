#include "convert/emoji_glyphs.h"

#include <gtest/gtest.h>

#include <set>

#include "utf8/utf8.h"

namespace yule {
namespace {

using convert::ChristmasEmojiGlyph;
using convert::Glyph;
using convert::IsPictograph;

constexpr char32_t kChristmasEmoji[] = {
    U'\U0001F384', U'\U0001F385', U'\U0001F936', U'\U0001F381', U'\u2B50',
    U'\U0001F31F', U'\u2764',     U'\u2603',     U'\u26C4',     U'\u2744',
    U'\U0001F514', U'\U0001F56F', U'\U0001F98C', U'\U0001F36A', U'\u2728',
};

TEST(EmojiGlyphsTest, EachIsItsOwnDrawingInTheCapitalsRows) {
  std::set<Glyph> seen;
  for (const char32_t emoji : kChristmasEmoji) {
    const auto glyph = ChristmasEmojiGlyph(emoji);
    ASSERT_TRUE(glyph) << Utf8Of(emoji);
    EXPECT_TRUE(seen.insert(*glyph).second) << Utf8Of(emoji);
    // Rows 0 and 1 lie under the line above; the baseline is row 12.
    EXPECT_EQ((*glyph)[0] | (*glyph)[1], 0) << Utf8Of(emoji);
    EXPECT_NE((*glyph)[12], 0) << Utf8Of(emoji);
    EXPECT_EQ((*glyph)[13] | (*glyph)[14] | (*glyph)[15], 0) << Utf8Of(emoji);
  }
}

TEST(EmojiGlyphsTest, TheTreeStandsOnItsTrunkAndTheBellRingsBelowItsRim) {
  const Glyph tree = *ChristmasEmojiGlyph(U'\U0001F384');
  EXPECT_EQ(tree[2], 0x18);   // its tip
  EXPECT_EQ(tree[10], 0xFF);  // the widest branches
  EXPECT_EQ(tree[11], 0x18);  // the trunk
  EXPECT_EQ(tree[12], 0x3C);  // its foot on the baseline
  const Glyph bell = *ChristmasEmojiGlyph(U'\U0001F514');
  EXPECT_EQ(bell[10], 0xFF);  // the rim
  EXPECT_EQ(bell[11], 0x00);
  EXPECT_EQ(bell[12], 0x18);  // the clapper
}

TEST(EmojiGlyphsTest, NoneForOtherCharacters) {
  for (const char32_t other : {U'A', U'\u2665', U'\uFE0F', U'\U0001F600'}) {
    EXPECT_FALSE(ChristmasEmojiGlyph(other)) << static_cast<int>(other);
  }
}

struct PictographCase {
  char32_t character;
  bool pictograph;
};

constexpr PictographCase kPictographCases[] = {
    {U'\U0001F384', true},  // Christmas tree
    {U'\U0001F44D', true},  // thumbs up
    {U'\U0001F1F5', true},  // P and L, the regional indicators of
    {U'\U0001F1F1', true},  // Poland's flag
    {U'\U0001F3FB', true},  // the lightest skin tone
    {U'\U0001F3FF', true},  // the darkest
    {U'\u2603', true},      // snowman
    {U'A', false},         {U'\u0105', false},  // ą
    {U'\u20AC', false},                         // €
    {U'\u00A9', false},                         // ©, written (C)
    {U'\u2122', false},                         // ™, written TM
    {U'\uFE0F', false},                         // the emoji variation selector
    {U'\u200D', false},                         // the joiner of emoji sequences
};

TEST(EmojiGlyphsTest, PictographsAreEmojiFlagsAndSkinTones) {
  for (const PictographCase& c : kPictographCases) {
    EXPECT_EQ(IsPictograph(c.character), c.pictograph) << Utf8Of(c.character);
  }
}

}  // namespace
}  // namespace yule
