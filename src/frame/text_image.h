#ifndef YULE_FRAME_TEXT_IMAGE_H_
#define YULE_FRAME_TEXT_IMAGE_H_

#include <array>
#include <cstdint>
#include <span>

#include "frame/frame_image.h"
#include "platform/types.h"

namespace yule {

// The text mode's 16 colours as 8-bit red, green and blue (ExpandPalette).
using TextRgbPalette = std::array<std::uint8_t, 48>;

// The 720x400 text screen at the 4:3 output size, as GIF and video show it:
// columns and rows by nearest, so that each output pixel is one of the
// screen's. False, with nothing written, unless `out` holds exactly
// width * height bytes.
bool ScaleTextPicture(const TextPicture& pixels, OutputSize size,
                      std::span<std::uint8_t> out);

}  // namespace yule

#endif  // YULE_FRAME_TEXT_IMAGE_H_
