#ifndef YULE_CONVERT_FONT_LOOK_H_
#define YULE_CONVERT_FONT_LOOK_H_

#include <filesystem>

#include "convert/glyph_table.h"

namespace yule::convert {

// How large and how dark a font's small letters are: the rows of its
// "x", and the lit pixels of its "a" to "z" on average.
// The most an outline font's weight goes: quarter pixels of stroke.
inline constexpr int kMaxFontWeight = 4;

struct FontLook {
  int x_height = 0;
  double ink = 0;
};

FontLook LookOf(const GlyphTable& glyphs);

// The look of the show's own font, medieval.fnt in `own_data`, or of the
// built-in one when that is missing or no font.
FontLook ShowFontLook(const std::filesystem::path& own_data);

}  // namespace yule::convert

#endif  // YULE_CONVERT_FONT_LOOK_H_
