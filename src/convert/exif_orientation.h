#ifndef YULE_CONVERT_EXIF_ORIENTATION_H_
#define YULE_CONVERT_EXIF_ORIENTATION_H_

#include <cstdint>
#include <span>

#include "convert/source_image.h"

namespace yule::convert {

// The orientation tag (1 to 8) of a JPEG's Exif block, 1 when there is
// none: how a camera held sideways marks its picture.
int ExifOrientation(std::span<const std::uint8_t> file);

// The image turned and mirrored upright as the tag says.
RgbImage Orient(const RgbImage& image, int orientation);

}  // namespace yule::convert

#endif  // YULE_CONVERT_EXIF_ORIENTATION_H_
