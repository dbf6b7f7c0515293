#ifndef YULE_CONVERT_EMOJI_GLYPHS_H_
#define YULE_CONVERT_EMOJI_GLYPHS_H_

#include <optional>

#include "convert/glyph_table.h"

namespace yule::convert {

// Our own drawing of a Christmas emoji (🎄 🎅 🤶 🎁 ⭐ 🌟 ❤ ☃ ⛄ ❄ 🔔
// 🕯
// 🦌 🍪 ✨, without the variation selector U+FE0F) in an 8x16 cell: in the
// rows of the show's capitals, on their baseline, rows 0 and 1 blank. None for
// any other character.
std::optional<Glyph> ChristmasEmojiGlyph(char32_t character);

// Whether a character is an emoji-like pictograph, which a text leaves out
// rather than writes as letters when it has no glyph: Unicode's
// Extended_Pictographic ones, the regional indicators that spell flags and
// the skin tones that follow an emoji. Not the ones a text writes in
// letters: © ®, and those with a compatibility form (™ ‼ ℹ).
bool IsPictograph(char32_t character);

}  // namespace yule::convert

#endif  // YULE_CONVERT_EMOJI_GLYPHS_H_
