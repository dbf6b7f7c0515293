#ifndef YULE_FRAME_FRAME_IMAGE_H_
#define YULE_FRAME_FRAME_IMAGE_H_

#include <array>
#include <cstdint>
#include <span>

#include "platform/types.h"

namespace yule {

// A DAC component (6 bits) as an 8-bit colour level: c << 2 | c >> 4, so that
// 63 is full white and 0 black.
inline std::uint8_t ExpandComponent(std::uint8_t component) {
  component &= 0x3F;
  return static_cast<std::uint8_t>(component << 2 | component >> 4);
}

// 256 entries of 8-bit red, green and blue.
using RgbPalette = std::array<std::uint8_t, 768>;

// A palette's 6-bit components as 8-bit levels, one for one: the DAC's 768
// give an RgbPalette, the text mode's 48 its 16 colours.
template <std::size_t N>
std::array<std::uint8_t, N> ExpandPalette(
    const std::array<std::uint8_t, N>& components) {
  std::array<std::uint8_t, N> levels{};
  for (std::size_t i = 0; i < N; ++i)
    levels[i] = ExpandComponent(components[i]);
  return levels;
}

// One page as palette indices enlarged by whole factors: each pixel a block of
// scale_x by scale_y, rows of 320 * scale_x bytes, into `out`. False, with
// nothing written, unless `out` holds exactly 64000 * scale_x * scale_y bytes.
bool ScalePage(const Page& pixels, int scale_x, int scale_y,
               std::span<std::uint8_t> out);

// The 4:3 picture at a whole factor N, as GIF and video show it: every pixel
// N columns wide, rows repeated by nearest so that 200 rows fill N * 240.
class OutputSize {
 public:
  explicit constexpr OutputSize(int scale = 2) : scale_(scale) {}

  constexpr int scale() const { return scale_; }
  constexpr int width() const { return kScreenWidth * scale_; }
  constexpr int height() const { return 240 * scale_; }
  // The source row that output row `out_row` shows.
  constexpr int SourceRow(int out_row) const {
    return out_row * kScreenHeight / height();
  }
  // The first output row that shows source row `y` (0 .. 200).
  constexpr int FirstRow(int y) const {
    return (y * height() + kScreenHeight - 1) / kScreenHeight;
  }

 private:
  int scale_;
};

// The whole screen as RGB at `size`, row after row, into `rgb`. False, with
// nothing written, unless `rgb` holds exactly width * height * 3 bytes.
bool ScaleToRgb(const Page& pixels, const RgbPalette& palette, OutputSize size,
                std::span<std::uint8_t> rgb);

}  // namespace yule

#endif  // YULE_FRAME_FRAME_IMAGE_H_
