#include "frame/frame_image.h"

#include <algorithm>
#include <cstring>

namespace yule {

bool ScalePage(const Page& pixels, int scale_x, int scale_y,
               std::span<std::uint8_t> out) {
  const std::size_t width = static_cast<std::size_t>(kScreenWidth) * scale_x;
  if (scale_x < 1 || scale_y < 1 ||
      out.size() != width * kScreenHeight * scale_y) {
    return false;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* row = out.data() + y * scale_y * width;
    const std::uint8_t* source = pixels.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      std::memset(row + x * scale_x, source[x], scale_x);
    }
    for (int copy = 1; copy < scale_y; ++copy) {
      std::memcpy(row + copy * width, row, width);
    }
  }
  return true;
}

namespace {

// Each colour twice over, red green blue red green blue, in the first six
// bytes of eight.
std::array<std::uint64_t, 256> DoubledColours(const RgbPalette& palette) {
  std::array<std::uint64_t, 256> doubled{};
  for (int i = 0; i < 256; ++i) {
    std::uint8_t bytes[8] = {};
    std::memcpy(bytes, &palette[3 * i], 3);
    std::memcpy(bytes + 3, &palette[3 * i], 3);
    std::memcpy(&doubled[i], bytes, 8);
  }
  return doubled;
}

// One row at two columns a pixel: eight bytes stored for every six, each
// store's last two overwritten by the next; the last pixel stores its six.
void WidenRowByTwo(const std::uint8_t* row,
                   const std::array<std::uint64_t, 256>& doubled,
                   std::uint8_t* out) {
  for (int x = 0; x < kScreenWidth - 1; ++x) {
    std::memcpy(out + 6 * x, &doubled[row[x]], 8);
  }
  std::memcpy(out + 6 * (kScreenWidth - 1), &doubled[row[kScreenWidth - 1]], 6);
}

}  // namespace

bool ScaleToRgb(const Page& pixels, const RgbPalette& palette, OutputSize size,
                std::span<std::uint8_t> rgb) {
  const int scale = size.scale();
  const std::size_t row_bytes = static_cast<std::size_t>(size.width()) * 3;
  if (scale < 1 || rgb.size() != row_bytes * size.height()) return false;
  std::array<std::uint64_t, 256> doubled;
  if (scale == 2) doubled = DoubledColours(palette);
  for (int y = 0; y < kScreenHeight; ++y) {
    const int first = size.FirstRow(y);
    const int end = size.FirstRow(y + 1);
    std::uint8_t* out = rgb.data() + first * row_bytes;
    const std::uint8_t* row = pixels.data() + y * kScreenWidth;
    if (scale == 2) {
      WidenRowByTwo(row, doubled, out);
    } else {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t* colour = &palette[row[x] * 3];
        for (int i = 0; i < scale; ++i) {
          std::memcpy(out + 3 * (scale * x + i), colour, 3);
        }
      }
    }
    for (int r = first + 1; r < end; ++r) {
      std::memcpy(rgb.data() + r * row_bytes, out, row_bytes);
    }
  }
  return true;
}

}  // namespace yule
