#ifndef YULE_RENDER_SCALER_H_
#define YULE_RENDER_SCALER_H_

#include <array>
#include <cstdint>
#include <span>

#include "frame/frame_image.h"
#include "platform/types.h"

namespace yule {

// GIF and video show the 320x200 screen at 4:3: every pixel two columns
// wide, rows repeated by nearest so that 200 rows fill 480.
inline constexpr int kOutputWidth = 640;
inline constexpr int kOutputHeight = 480;

// The source row that output row `out_row` shows.
constexpr int SourceRow(int out_row) {
  return out_row * kScreenHeight / kOutputHeight;
}

// The first output row that shows source row `y` (0 .. 200).
constexpr int FirstOutputRow(int y) {
  return (y * kOutputHeight + kScreenHeight - 1) / kScreenHeight;
}

// Source row `y`, columns [x0, x1), as indices two columns each into `out`
// (2 * (x1 - x0) bytes).
void DoubleRow(const Page& pixels, int y, int x0, int x1,
               std::span<std::uint8_t> out);

// The whole screen as 640x480 RGB, row after row, into `rgb`
// (640 * 480 * 3 bytes).
void ScaleToRgb(const Page& pixels, const RgbPalette& palette,
                std::span<std::uint8_t> rgb);

}  // namespace yule

#endif  // YULE_RENDER_SCALER_H_
