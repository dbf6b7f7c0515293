#include "frame/yuv_image.h"

#include <array>
#include <cmath>

namespace yule {
namespace {

// Chroma is kept with 8 fraction bits until the mean of four is rounded.
constexpr int kFraction = 8;

struct YuvEntry {
  std::uint8_t y;
  std::int32_t cb;  // times 1 << kFraction
  std::int32_t cr;
};

// BT.601 from 8-bit RGB to studio range: Y 16..235, Cb and Cr 16..240.
YuvEntry ToYuv(const std::uint8_t* rgb) {
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  const double y = 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255;
  const double cb = 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255;
  const double cr = 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255;
  const double unit = 1 << kFraction;
  return {static_cast<std::uint8_t>(std::lround(y)),
          static_cast<std::int32_t>(std::lround(cb * unit)),
          static_cast<std::int32_t>(std::lround(cr * unit))};
}

std::array<YuvEntry, 256> YuvTable(const RgbPalette& palette) {
  std::array<YuvEntry, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = ToYuv(&palette[3 * i]);
  return table;
}

void LumaRow(const std::uint8_t* row, const std::array<YuvEntry, 256>& table,
             int scale, std::uint8_t* out) {
  for (int x = 0; x < kScreenWidth; ++x) {
    const std::uint8_t luma = table[row[x]].y;
    for (int i = 0; i < scale; ++i) *out++ = luma;
  }
}

// The mean of four samples held with kFraction bits, rounded to a level.
std::uint8_t MeanOfFour(std::int32_t sum) {
  constexpr int kShift = kFraction + 2;
  return static_cast<std::uint8_t>((sum + (1 << (kShift - 1))) >> kShift);
}

// One row of chroma samples from output rows `top` and `bottom`, given as
// source rows.
void ChromaRow(const std::uint8_t* top, const std::uint8_t* bottom,
               const std::array<YuvEntry, 256>& table, OutputSize size,
               std::uint8_t* cb, std::uint8_t* cr) {
  const int scale = size.scale();
  for (int cx = 0; cx < size.width() / 2; ++cx) {
    const int left = 2 * cx / scale;
    const int right = (2 * cx + 1) / scale;
    const YuvEntry& a = table[top[left]];
    const YuvEntry& b = table[top[right]];
    const YuvEntry& c = table[bottom[left]];
    const YuvEntry& d = table[bottom[right]];
    cb[cx] = MeanOfFour(a.cb + b.cb + c.cb + d.cb);
    cr[cx] = MeanOfFour(a.cr + b.cr + c.cr + d.cr);
  }
}

}  // namespace

void ScaleToYuv420(const Page& pixels, const RgbPalette& palette,
                   OutputSize size, const Yuv420Planes& planes) {
  const std::array<YuvEntry, 256> table = YuvTable(palette);
  auto source_row = [&](int out_row) {
    return pixels.data() + size.SourceRow(out_row) * kScreenWidth;
  };
  for (int row = 0; row < size.height(); ++row) {
    LumaRow(source_row(row), table, size.scale(),
            planes.y + static_cast<std::ptrdiff_t>(row) * planes.y_stride);
  }
  for (int cy = 0; cy < size.height() / 2; ++cy) {
    const std::ptrdiff_t offset =
        static_cast<std::ptrdiff_t>(cy) * planes.chroma_stride;
    ChromaRow(source_row(2 * cy), source_row(2 * cy + 1), table, size,
              planes.cb + offset, planes.cr + offset);
  }
}

}  // namespace yule
