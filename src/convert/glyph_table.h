#ifndef YULE_CONVERT_GLYPH_TABLE_H_
#define YULE_CONVERT_GLYPH_TABLE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace yule::convert {

// 256 glyphs of 16 rows of 8 pixels, bit 7 leftmost, by code page 437
// code: the show's Font.
using GlyphTable = std::array<std::uint8_t, 4096>;

// One glyph's 16 rows, bit 7 leftmost.
using Glyph = std::array<std::uint8_t, 16>;

// One glyph being drawn into its 8x16 cell; ink outside the cell is
// dropped.
class GlyphCell {
 public:
  explicit GlyphCell(std::uint8_t* rows) : rows_(rows) {}
  void Set(int x, int y) {
    if (x >= 0 && x < 8 && y >= 0 && y < 16)
      rows_[y] |= static_cast<std::uint8_t>(0x80 >> x);
  }

 private:
  std::uint8_t* rows_;
};

// The font file: 256 records of 32 bytes, the glyph's 16 rows and 16 zeros.
std::vector<std::uint8_t> FontFileBytes(const GlyphTable& glyphs);
// The glyphs of a font file; none for bytes of another size.
std::optional<GlyphTable> GlyphsOfFontFile(
    const std::vector<std::uint8_t>& bytes);

void SetGlyph(GlyphTable& glyphs, int code, const Glyph& glyph);

}  // namespace yule::convert

#endif  // YULE_CONVERT_GLYPH_TABLE_H_
