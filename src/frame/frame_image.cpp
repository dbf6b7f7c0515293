#include "frame/frame_image.h"

#include <algorithm>
#include <cstring>

namespace yule {

RgbPalette ExpandPalette(const PaletteTable& dac) {
  RgbPalette rgb{};
  for (std::size_t i = 0; i < dac.size(); ++i) rgb[i] = ExpandComponent(dac[i]);
  return rgb;
}

void DacToArgb(const PaletteTable& dac, std::uint32_t (&argb)[256]) {
  for (int i = 0; i < 256; ++i) {
    argb[i] = 0xFF000000u | std::uint32_t{ExpandComponent(dac[3 * i])} << 16 |
              std::uint32_t{ExpandComponent(dac[3 * i + 1])} << 8 |
              ExpandComponent(dac[3 * i + 2]);
  }
}

void PageToArgb(const Page& pixels, const std::uint32_t (&argb)[256], void* out,
                int pitch, int scale_x, int scale_y) {
  RectToArgb(pixels, argb, PixelRect{0, 0, kScreenWidth, kScreenHeight}, out,
             pitch, scale_x, scale_y);
}

void RectToArgb(const Page& pixels, const std::uint32_t (&argb)[256],
                const PixelRect& rect, void* out, int pitch, int scale_x,
                int scale_y) {
  auto* bytes = static_cast<std::uint8_t*>(out);
  const std::size_t row_bytes =
      sizeof(std::uint32_t) * (rect.x1 - rect.x0) * scale_x;
  for (int y = rect.y0; y < rect.y1; ++y) {
    std::uint8_t* first = bytes + (y - rect.y0) * scale_y * pitch;
    auto* texel = reinterpret_cast<std::uint32_t*>(first);
    const std::uint8_t* source = pixels.data() + y * kScreenWidth;
    for (int x = rect.x0; x < rect.x1; ++x) {
      texel = std::fill_n(texel, scale_x, argb[source[x]]);
    }
    for (int copy = 1; copy < scale_y; ++copy) {
      std::memcpy(first + copy * pitch, first, row_bytes);
    }
  }
}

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
