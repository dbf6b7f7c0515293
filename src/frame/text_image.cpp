#include "frame/text_image.h"

#include <algorithm>
#include <bit>

#include "frame/look.h"
#include "frame/sharp_look.h"

namespace yule {
namespace {

constexpr int kMaxColours = 256;

// The colours `pixels` hold under `mask`, sorted, each once.
std::vector<std::uint32_t> ColoursOf(const std::vector<std::uint32_t>& pixels,
                                     std::uint32_t mask) {
  std::vector<std::uint32_t> colours(pixels.size());
  std::transform(pixels.begin(), pixels.end(), colours.begin(),
                 [mask](std::uint32_t pixel) { return pixel & mask; });
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  return colours;
}

}  // namespace

TextImage ScaleTextPicture(const TextPicture& pixels,
                           const TextPalette& palette, OutputSize size) {
  TextImage image;
  image.width = size.width();
  image.height = size.height();
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(image.width) *
                                  image.height);
  const IndexedPicture picture = PictureOf(pixels);
  SharpLook look;
  DrawPicture(
      look, picture, palette, kArgbPixels, WholePicture(picture.size),
      PixelTarget{argb.data(), image.width * 4, {image.width, image.height}});
  // Each bit fewer per component leaves at most 64 colours at six.
  std::uint32_t mask = 0xFFFFFFu;
  std::vector<std::uint32_t> colours = ColoursOf(argb, mask);
  for (int drop = 1; colours.size() > kMaxColours; ++drop) {
    mask = (0xFFu >> drop << drop) * 0x010101u;
    colours = ColoursOf(argb, mask);
  }
  image.pixels.resize(argb.size());
  std::transform(
      argb.begin(), argb.end(), image.pixels.begin(), [&](std::uint32_t pixel) {
        return static_cast<std::uint8_t>(
            std::lower_bound(colours.begin(), colours.end(), pixel & mask) -
            colours.begin());
      });
  const std::size_t entries =
      std::max<std::size_t>(2, std::bit_ceil(colours.size()));
  image.table.assign(3 * entries, 0);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    image.table[3 * i] = static_cast<std::uint8_t>(colours[i] >> 16);
    image.table[3 * i + 1] = static_cast<std::uint8_t>(colours[i] >> 8);
    image.table[3 * i + 2] = static_cast<std::uint8_t>(colours[i]);
  }
  return image;
}

}  // namespace yule
