#include "convert/glyph_table.h"

namespace yule::convert {

std::vector<std::uint8_t> FontFileBytes(const GlyphTable& glyphs) {
  std::vector<std::uint8_t> bytes(256 * 32, 0);
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row)
      bytes[32 * code + row] = glyphs[16 * code + row];
  }
  return bytes;
}

}  // namespace yule::convert
