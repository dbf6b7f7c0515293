/*
 * Measures the small letters of a glyph table, so that an automatic font size has a height and a
 * darkness to come near. ShowFontLook picks the table: a font file on disk when it can be used,
 * the built-in one otherwise.
 */
#include "convert/font_look.h"

#include <bit>
#include <optional>
#include <system_error>
#include <vector>

#include "convert/file_io.h"
#include "platform/rom_font_table.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxFontFile = std::size_t{1} << 20;

}  // namespace

FontLook LookOf(const GlyphTable& glyphs) {
  FontLook look;
  int ink = 0;
  for (int code = 'a'; code <= 'z'; ++code) {
    for (int row = 0; row < 16; ++row)
      ink += std::popcount(glyphs[16 * code + row]);
  }
  look.ink = ink / 26.0;
  int top = -1;
  for (int row = 0; row < 16; ++row) {
    if (glyphs[16 * 'x' + row] == 0) continue;
    if (top < 0) top = row;
    // Counts from the first inked row to the latest one: ink in rows 5 to 11 gives 7. A blank x
    // leaves 0.
    look.x_height = row - top + 1;
  }
  return look;
}

FontLook ShowFontLook(const std::filesystem::path& own_data) {
  const std::filesystem::path file = own_data / "medieval.fnt";
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    const std::optional<GlyphTable> glyphs =
        GlyphsOfFontFile(ReadInputFile(file, kMaxFontFile));
    if (glyphs) return LookOf(*glyphs);
  }
  return LookOf(kRomFontTable);
}

}  // namespace yule::convert
