#ifndef YULE_PLATFORM_SDL_VIEW_LAYOUT_H_
#define YULE_PLATFORM_SDL_VIEW_LAYOUT_H_

#include <cstdint>

#include "platform/types.h"

namespace yule {

// Where the picture goes in a window of a given size, and how it gets there:
// first a nearest-neighbour enlargement by the largest whole factors that
// still fit (every source pixel the same number of texels), then one linear
// fit to the 4:3 rectangle, which only blends at the pixel edges. The smaller
// factor keeps the software renderers' work down.
struct ViewLayout {
  static constexpr int kMaxPrescale = 8;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int prescale_x = 1;
  int prescale_y = 1;

  // The largest 4:3 rectangle centred in the window.
  static ViewLayout Fit(int window_width, int window_height);
};

// The 32-bit ARGB colours of the 256 DAC entries (6-bit components).
void DacToArgb(const PaletteTable& dac, std::uint32_t (&argb)[256]);

// One page through the colour table into rows of `pitch` bytes, each pixel
// repeated into a block of scale_x by scale_y texels.
void PageToArgb(const Page& pixels, const std::uint32_t (&argb)[256], void* out,
                int pitch, int scale_x = 1, int scale_y = 1);

}  // namespace yule

#endif  // YULE_PLATFORM_SDL_VIEW_LAYOUT_H_
