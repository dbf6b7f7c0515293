#ifndef YULE_CONVERT_PSF_FONT_H_
#define YULE_CONVERT_PSF_FONT_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace yule::convert {

// A Linux console font (PSF version 1 or 2): glyph bitmaps and, when the
// file has a Unicode table, which characters each glyph shows.
struct PsfFont {
  int width = 0;
  int height = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, int> glyph_of;  // empty without a Unicode table

  bool Ink(int glyph, int x, int y) const {
    return glyphs[glyph][y * bytes_per_row + x / 8] & (0x80 >> (x % 8));
  }
};

// The font, if the bytes start like a PSF file. Throws
// ConvertError(kExitDataErr) for one that is cut short or malformed, a
// Unicode table that is not UTF-8 included.
std::optional<PsfFont> ReadPsf(const std::vector<std::uint8_t>& bytes,
                               const std::string& name);

}  // namespace yule::convert

#endif  // YULE_CONVERT_PSF_FONT_H_
