#ifndef YULE_TESTS_CONVERT_PHONE_PICTURES_H_
#define YULE_TESTS_CONVERT_PHONE_PICTURES_H_

#include <cstdint>
#include <vector>

namespace yule::testing {

using Bytes = std::vector<std::uint8_t>;

// A picture of 8-bit RGBA, row after row.
struct Rgba {
  int width = 0;
  int height = 0;
  Bytes pixels;  // 4 bytes a pixel
};

// The files the libraries' own encoders make of a picture.
// A lossless WebP; with `frames`, an animation of them, each its own
// lossless frame on a canvas of the first one's size.
Bytes LosslessWebp(const Rgba& picture);
Bytes AnimatedWebp(const std::vector<Rgba>& frames);
// A TIFF of one page each, uncompressed, RGBA when a picture has alpha
// below 255, with the Orientation tag on the first.
Bytes Tiff(const std::vector<Rgba>& pages, int orientation);
// A HEIC (HEVC at high quality) of each picture, the last one primary, the
// first with irot/imir as the orientation says (its Exif meaning).
Bytes Heic(const std::vector<Rgba>& pictures, int orientation);

}  // namespace yule::testing

#endif  // YULE_TESTS_CONVERT_PHONE_PICTURES_H_
