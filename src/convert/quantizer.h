#ifndef YULE_CONVERT_QUANTIZER_H_
#define YULE_CONVERT_QUANTIZER_H_

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "convert/source_image.h"

namespace yule::convert {

// A picture in the show's terms: 256 palette entries of 6-bit components
// and one palette index a pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::array<std::uint8_t, 768> palette{};
  std::vector<std::uint8_t> pixels;
};

// Chooses at most entries.size() colours in the display's 6-bit levels,
// puts them into those palette entries (the others stay black) and maps
// every pixel onto them, with Floyd-Steinberg dithering when asked.
// Throws ConvertError(kExitDataErr) if the quantizer fails.
IndexedImage Quantize(const RgbImage& image,
                      std::span<const std::uint8_t> entries, bool dither);

// The 8-bit level the display shows for a 6-bit component.
inline std::uint8_t SixToEight(std::uint8_t level) {
  return static_cast<std::uint8_t>(level << 2 | level >> 4);
}

// The nearest 6-bit level to an 8-bit one.
inline std::uint8_t EightToSix(std::uint8_t level) {
  return static_cast<std::uint8_t>((level * 63 + 127) / 255);
}

}  // namespace yule::convert

#endif  // YULE_CONVERT_QUANTIZER_H_
