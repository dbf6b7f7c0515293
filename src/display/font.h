#ifndef YULE_DISPLAY_FONT_H_
#define YULE_DISPLAY_FONT_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "display/screen.h"
#include "platform/platform.h"

namespace yule {

// 256 glyphs of 16 rows of 8 pixels, one byte a row, bit 7 leftmost.
using FontTable = std::array<std::uint8_t, 4096>;

// The one bitmap font of the show and the plain text drawer.
class Font {
 public:
  static constexpr int kAdvance = 10;  // 8 glyph columns and 2 blank ones

  Font(Platform& platform, Screen& screen);

  // From the font file, or the built-in table when it cannot be opened.
  void LoadFont(std::string_view file_name);
  void LoadRomFont();
  // Draws the set bits of each glyph through Plot, 10 pixels a character.
  void DrawText(std::string_view text, std::int16_t x, std::int16_t y,
                std::uint8_t colour);

  const FontTable& Glyphs() const { return glyphs_; }
  std::uint8_t Row(std::uint8_t code, int row) const {
    return glyphs_[code * 16 + row];
  }

 private:
  Platform& platform_;
  Screen& screen_;
  FontTable glyphs_{};
};

}  // namespace yule

#endif  // YULE_DISPLAY_FONT_H_
