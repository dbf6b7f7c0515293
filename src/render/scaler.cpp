#include "render/scaler.h"

#include <cstring>

namespace yule {

void WidenRow(const Page& pixels, int y, int x0, int x1, int scale,
              std::span<std::uint8_t> out) {
  const std::uint8_t* row = pixels.data() + y * kScreenWidth;
  std::uint8_t* to = out.data();
  if (scale == 2) {
    for (int x = x0; x < x1; ++x, to += 2) to[0] = to[1] = row[x];
    return;
  }
  for (int x = x0; x < x1; ++x, to += scale) std::memset(to, row[x], scale);
}

void ScaleToRgb(const Page& pixels, const RgbPalette& palette, OutputSize size,
                std::span<std::uint8_t> rgb) {
  const std::size_t row_bytes = static_cast<std::size_t>(size.width()) * 3;
  const int scale = size.scale();
  for (int y = 0; y < kScreenHeight; ++y) {
    const int first = size.FirstRow(y);
    const int end = size.FirstRow(y + 1);
    std::uint8_t* out = rgb.data() + first * row_bytes;
    const std::uint8_t* row = pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t* colour = &palette[row[x] * 3];
      for (int i = 0; i < scale; ++i)
        std::memcpy(out + 3 * (scale * x + i), colour, 3);
    }
    for (int r = first + 1; r < end; ++r) {
      std::memcpy(rgb.data() + r * row_bytes, out, row_bytes);
    }
  }
}

}  // namespace yule
