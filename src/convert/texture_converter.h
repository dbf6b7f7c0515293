#ifndef YULE_CONVERT_TEXTURE_CONVERTER_H_
#define YULE_CONVERT_TEXTURE_CONVERTER_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "convert/convert_error.h"

namespace yule::convert {

// The size the globe measures from a texture picture: the non-zero run of
// row 0 from column 1, of column 0 from row 1, and half the latter.
struct TextureSize {
  int width = 0;
  int height = 0;
  int radius = 0;
};
TextureSize MeasureTexture(std::span<const std::uint8_t> pixels);

// The globe's texture from an equirectangular map (longitude across,
// latitude down). The globe is drawn 74 pixels in radius, the largest the
// box allows: its texture rows are the screen rows less 30, so a larger
// disc would start above the texture. That needs rows 0..148, and a map
// twice as wide as high fills columns 1..296; column 0 repeats column 296,
// since the spin wraps from 296 back to column 1 through column 0. The
// texture uses entries 1..249: 0 is the black frame the measurement needs
// and the closing scene sets 250, 254 and 255.
class TextureConverter {
 public:
  static constexpr int kRadius = 74;
  static constexpr int kRows = 2 * kRadius + 1;
  static constexpr int kPeriod = 2 * (kRows - 1);

  explicit TextureConverter(bool dither) : dither_(dither) {}

  std::vector<std::uint8_t> Convert(const std::filesystem::path& source,
                                    Report& report) const;

 private:
  bool dither_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXTURE_CONVERTER_H_
