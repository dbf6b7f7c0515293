#include "display/font.h"

#include <array>

#include "platform/rom_font_table.h"

namespace yule {
namespace {

constexpr int kRecordSize = 32;
constexpr int kFileSize = 256 * kRecordSize;

}  // namespace

Font::Font(Platform& platform, Screen& screen)
    : platform_(platform), screen_(screen) {}

void Font::LoadFont(std::string_view file_name) {
  int error = 0;
  std::unique_ptr<DosFile> file = platform_.files().Open(file_name, &error);
  if (!file) {
    LoadRomFont();
    return;
  }
  // A short file fills the glyphs it covers, the last one partly; the rest
  // keep what they held.
  std::array<std::uint8_t, kFileSize> bytes{};
  const std::size_t got = file->Read(bytes);
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row) {
      const std::size_t at = code * kRecordSize + row;
      if (at < got) glyphs_[code * 16 + row] = bytes[at];
    }
  }
}

void Font::LoadRomFont() { glyphs_ = kRomFontTable; }

void Font::DrawText(std::string_view text, std::int16_t x, std::int16_t y,
                    std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    for (int row = 0; row < 16; ++row) {
      const std::uint8_t bits = Row(code, row);
      for (int k = 0; k < 8; ++k) {
        if (bits & (0x80 >> k)) {
          screen_.Plot(static_cast<std::int16_t>(x + i * kAdvance + k),
                       static_cast<std::int16_t>(y + row), colour);
        }
      }
    }
  }
}

}  // namespace yule
