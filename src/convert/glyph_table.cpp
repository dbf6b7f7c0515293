#include "convert/glyph_table.h"

#include <algorithm>

namespace yule::convert {

std::vector<std::uint8_t> FontFileBytes(const GlyphTable& glyphs) {
  std::vector<std::uint8_t> bytes(256 * 32, 0);
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row)
      bytes[32 * code + row] = glyphs[16 * code + row];
  }
  return bytes;
}

std::optional<GlyphTable> GlyphsOfFontFile(
    const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != 256 * 32) return std::nullopt;
  GlyphTable glyphs{};
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row)
      glyphs[16 * code + row] = bytes[32 * code + row];
  }
  return glyphs;
}

void SetGlyph(GlyphTable& glyphs, int code, const Glyph& glyph) {
  std::copy(glyph.begin(), glyph.end(), glyphs.begin() + 16 * code);
}

}  // namespace yule::convert
