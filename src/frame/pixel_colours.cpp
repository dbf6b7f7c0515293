/*
 * Packs palette components into 32-bit pixels, each widened to 8 bits and shifted to its place in
 * the format.
 */
#include "frame/pixel_colours.h"

#include <algorithm>

#include "frame/frame_image.h"

namespace yule {

PixelColours PaletteToPixels(std::span<const std::uint8_t> palette,
                             PixelFormat format) {
  PixelColours pixels{};
  // Only whole triples count, up to 256: 48 bytes give 16 colours, and later entries keep their 0,
  // without the opaque bits.
  const std::size_t count = std::min(palette.size() / 3, pixels.size());
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i] =
        format.opaque |
        std::uint32_t{ExpandComponent(palette[3 * i])} << format.red_shift |
        std::uint32_t{ExpandComponent(palette[3 * i + 1])}
            << format.green_shift |
        std::uint32_t{ExpandComponent(palette[3 * i + 2])} << format.blue_shift;
  }
  return pixels;
}

}  // namespace yule
