#ifndef YULE_TESTS_SCENES3D_TEXTURE_FIXTURE_H_
#define YULE_TESTS_SCENES3D_TEXTURE_FIXTURE_H_

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace yule::testing {

// Texel colours of a fixture texture, by texture column and row.
using TexelColour = std::function<std::uint8_t(int u, int v)>;

// A picture whose texels (0..width, 0..height) come from `colour` (which
// must not give 0) and all other pixels are 0: the frame that measures it.
inline std::unique_ptr<Page> FramedTexture(int width, int height,
                                           const TexelColour& colour) {
  auto page = std::make_unique<Page>();
  page->fill(0);
  for (int v = 0; v <= height; ++v) {
    for (int u = 0; u <= width; ++u)
      (*page)[v * kScreenWidth + u] = colour(u, v);
  }
  return page;
}

// Texel (u, v) shows colour u + 1: the column can be read off a pixel.
inline std::uint8_t ColumnCoded(int u, int /*v*/) {
  return static_cast<std::uint8_t>(u + 1);
}
inline std::uint8_t RowCoded(int /*u*/, int v) {
  return static_cast<std::uint8_t>(v + 1);
}

// Entry i is (i mod 64, (i / 4) mod 64, 63 - i mod 64).
inline PaletteTable FixturePalette() {
  PaletteTable palette{};
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<std::uint8_t>(i % 64);
    palette[i * 3 + 1] = static_cast<std::uint8_t>((i / 4) % 64);
    palette[i * 3 + 2] = static_cast<std::uint8_t>(63 - i % 64);
  }
  return palette;
}

// The picture file: 768 palette bytes, then the 64000 pixels.
inline std::vector<std::uint8_t> PictureFile(
    const Page& pixels, const PaletteTable& palette = FixturePalette()) {
  // Sized once and filled in place: growing the vector by insert trips a
  // false array-bounds warning of GCC 12 at -O2.
  std::vector<std::uint8_t> bytes(palette.size() + pixels.size());
  std::copy(palette.begin(), palette.end(), bytes.begin());
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + palette.size());
  return bytes;
}

}  // namespace yule::testing

#endif  // YULE_TESTS_SCENES3D_TEXTURE_FIXTURE_H_
