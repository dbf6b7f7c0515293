#ifndef YULE_FRAME_YUV_IMAGE_H_
#define YULE_FRAME_YUV_IMAGE_H_

#include <cstdint>

#include "frame/frame_image.h"
#include "platform/types.h"

namespace yule {

// The three planes of a 4:2:0 picture: luma at full size, the two chroma
// planes at half width and half height.
struct Yuv420Planes {
  std::uint8_t* y = nullptr;
  std::uint8_t* cb = nullptr;
  std::uint8_t* cr = nullptr;
  int y_stride = 0;
  int chroma_stride = 0;
};

// The whole screen at `size` (as ScaleToRgb lays it out) in BT.601 studio
// range: every pixel its palette entry's exact luma, and each chroma sample
// the mean of the four pixels it covers, rounded once. A scaler's filter
// would spread the chroma of one-pixel coloured text over its neighbours;
// the mean keeps each 2x2 block's own colour. Every output size is even in
// both directions, so no sample is left over.
void ScaleToYuv420(const Page& pixels, const RgbPalette& palette,
                   OutputSize size, const Yuv420Planes& planes);

}  // namespace yule

#endif  // YULE_FRAME_YUV_IMAGE_H_
