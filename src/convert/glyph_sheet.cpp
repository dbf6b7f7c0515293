#include "convert/glyph_sheet.h"

#include <array>
#include <string>
#include <vector>

#include "png/indexed_png.h"

namespace yule::convert {
namespace {

constexpr int kScale = 3;
constexpr int kPitchX = 9;   // 8 columns and a grid line
constexpr int kPitchY = 17;  // 16 rows and a grid line
constexpr int kWidth = (16 * kPitchX + 1) * kScale;
constexpr int kHeight = (16 * kPitchY + 1) * kScale;
constexpr std::uint8_t kInk = 1;
constexpr std::uint8_t kGrid = 2;

std::uint8_t SheetPixel(const GlyphTable& glyphs, int x, int y) {
  const int cx = x % kPitchX;
  const int cy = y % kPitchY;
  if (cx == 0 || cy == 0) return kGrid;
  const int code = 16 * (y / kPitchY) + x / kPitchX;
  if (code > 255) return kGrid;
  const std::uint8_t row = glyphs[16 * code + cy - 1];
  return (row & (0x80 >> (cx - 1))) ? kInk : 0;
}

}  // namespace

void WriteGlyphSheet(const GlyphTable& glyphs, StagedFile& sheet) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<std::size_t>(y) * kWidth + x] =
          SheetPixel(glyphs, x / kScale, y / kScale);
  std::array<std::uint8_t, 768> palette{};
  palette[3] = palette[4] = palette[5] = 255;
  palette[6] = palette[7] = palette[8] = 96;
  sheet.CommitWith([&](const std::filesystem::path& temporary,
                       std::string* error) {
    return WriteIndexedPng(temporary, kWidth, kHeight, pixels, palette, error);
  });
}

}  // namespace yule::convert
