#include "render/scaler.h"

#include <cstring>

namespace yule {

void DoubleRow(const Page& pixels, int y, int x0, int x1,
               std::span<std::uint8_t> out) {
  const std::uint8_t* row = pixels.data() + y * kScreenWidth;
  for (int x = x0; x < x1; ++x) {
    out[2 * (x - x0)] = row[x];
    out[2 * (x - x0) + 1] = row[x];
  }
}

void ScaleToRgb(const Page& pixels, const RgbPalette& palette,
                std::span<std::uint8_t> rgb) {
  constexpr std::size_t kRowBytes = kOutputWidth * 3;
  for (int y = 0; y < kScreenHeight; ++y) {
    const int first = FirstOutputRow(y);
    const int end = FirstOutputRow(y + 1);
    std::uint8_t* out = rgb.data() + first * kRowBytes;
    const std::uint8_t* row = pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* colour = &palette[row[x] * 3];
      std::memcpy(out + 6 * x, colour, 3);
      std::memcpy(out + 6 * x + 3, colour, 3);
    }
    for (int r = first + 1; r < end; ++r) {
      std::memcpy(rgb.data() + r * kRowBytes, out, kRowBytes);
    }
  }
}

}  // namespace yule
