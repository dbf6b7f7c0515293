#ifndef YULE_CONVERT_COMPOSED_GLYPHS_H_
#define YULE_CONVERT_COMPOSED_GLYPHS_H_

#include <cstdint>
#include <optional>

#include "convert/glyph_table.h"

namespace yule::convert {

// The glyph of a Latin letter with marks (ą, ő, ș, Ř, ł, ı, İ...) in the
// style of `show`, the show's own font: its base letter's glyph with our
// drawn marks, a stroke across it for ł ø đ ħ. A mark above a small
// letter goes above its x-height (in place of the dot of i and j); above
// a capital or a tall letter, the letter is squashed into rows 7 to 12
// (the show's own squashed capitals where it has one) and the mark goes on
// the rows above, clear of the rows the line above covers; a mark below
// goes in the descender rows 13 and 14. A caron on d, l or t is the
// apostrophe beside it. Eth, thorn, eng, kra and the ligatures œ Œ are
// drawn from the show's letters or in its manner. None for any other
// character.
std::optional<Glyph> ComposeGlyph(const GlyphTable& show, char32_t character);

}  // namespace yule::convert

#endif  // YULE_CONVERT_COMPOSED_GLYPHS_H_
