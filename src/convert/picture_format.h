#ifndef YULE_CONVERT_PICTURE_FORMAT_H_
#define YULE_CONVERT_PICTURE_FORMAT_H_

#include <cstdint>
#include <span>

namespace yule::convert {

// The decoder a picture file goes to, told by its first bytes alone: a
// file's name says nothing of what it holds.
enum class PictureFormat {
  kPnm,
  kWebp,
  kHeif,  // HEIC, and AVIF in the same boxes
  kTiff,
  kSvg,
  kOther,  // PNG, JPEG, GIF, BMP and TGA, or no picture at all
};

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes);

}  // namespace yule::convert

#endif  // YULE_CONVERT_PICTURE_FORMAT_H_
