#ifndef YULE_FRAME_PIXEL_COLOURS_H_
#define YULE_FRAME_PIXEL_COLOURS_H_

#include <array>
#include <cstdint>
#include <span>

namespace yule {

// Where the 8-bit red, green and blue levels sit in a 32-bit pixel, and the
// bits that make it opaque.
struct PixelFormat {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  std::uint32_t opaque = 0xFF000000u;
};

// ARGB words, as the window's textures take them.
inline constexpr PixelFormat kArgbPixels{16, 8, 0, 0xFF000000u};
// Bytes R, G, B, A in memory, as a canvas takes them: on a little-endian
// machine, ABGR words.
inline constexpr PixelFormat kRgbaBytes{0, 8, 16, 0xFF000000u};

// A palette as 32-bit pixels, one for every index a picture may hold.
using PixelColours = std::array<std::uint32_t, 256>;

// The colours of a palette of 6-bit components, red, green, blue an entry
// (the DAC's 256, the text mode's 16), as pixels of `format`; indices past
// its end are 0.
PixelColours PaletteToPixels(std::span<const std::uint8_t> palette,
                             PixelFormat format);

}  // namespace yule

#endif  // YULE_FRAME_PIXEL_COLOURS_H_
