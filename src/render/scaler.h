#ifndef YULE_RENDER_SCALER_H_
#define YULE_RENDER_SCALER_H_

#include <array>
#include <cstdint>
#include <span>

#include "frame/frame_image.h"
#include "platform/types.h"

namespace yule {

// GIF and video show the 320x200 screen at 4:3 and a whole factor N: every
// pixel N columns wide, rows repeated by nearest so that 200 rows fill
// N * 240.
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

// Source row `y`, columns [x0, x1), as indices `scale` columns each into
// `out` (scale * (x1 - x0) bytes).
void WidenRow(const Page& pixels, int y, int x0, int x1, int scale,
              std::span<std::uint8_t> out);

// The whole screen as RGB at `size`, row after row, into `rgb`
// (width * height * 3 bytes).
void ScaleToRgb(const Page& pixels, const RgbPalette& palette, OutputSize size,
                std::span<std::uint8_t> rgb);

}  // namespace yule

#endif  // YULE_RENDER_SCALER_H_
