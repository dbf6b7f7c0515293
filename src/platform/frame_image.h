#ifndef YULE_PLATFORM_FRAME_IMAGE_H_
#define YULE_PLATFORM_FRAME_IMAGE_H_

#include <cstdint>

#include "platform/types.h"

namespace yule {

// The 32-bit ARGB colours of the 256 DAC entries (6-bit components).
void DacToArgb(const PaletteTable& dac, std::uint32_t (&argb)[256]);

// One page through the colour table into rows of `pitch` bytes, each pixel
// repeated into a block of scale_x by scale_y texels.
void PageToArgb(const Page& pixels, const std::uint32_t (&argb)[256], void* out,
                int pitch, int scale_x = 1, int scale_y = 1);

}  // namespace yule

#endif  // YULE_PLATFORM_FRAME_IMAGE_H_
