#ifndef YULE_FRAME_TEXT_IMAGE_H_
#define YULE_FRAME_TEXT_IMAGE_H_

#include <cstdint>
#include <vector>

#include "frame/frame_image.h"
#include "platform/types.h"

namespace yule {

// The text screen at an output's size, as palette indices into a table of
// its own.
struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height, row after row
  // Red, green and blue, a colour each three bytes: 2^k colours, k 1 to 8.
  std::vector<std::uint8_t> table;
};

// The 720x400 text screen through its 16 colours (6-bit components) at the
// 4:3 output size, as GIF and video show it: in the hosts' sharp look, which
// averages where it shrinks and mixes the two sides of a pixel edge where it
// enlarges, so that every stroke keeps its weight. Every colour that makes
// is in the table while there are no more than 256 of them (text in two
// colours mixes into far fewer); past that, the colours are made coarser
// until they fit.
TextImage ScaleTextPicture(const TextPicture& pixels,
                           const TextPalette& palette, OutputSize size);

}  // namespace yule

#endif  // YULE_FRAME_TEXT_IMAGE_H_
