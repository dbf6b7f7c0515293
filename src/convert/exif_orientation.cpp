/*
 * Finds the orientation stored in a JPEG's Exif block and turns a decoded picture upright by it.
 * ExifOrientation walks the JPEG segments and hands the first Exif block to TiffReader, which
 * looks for the tag in the first directory. Whatever is missing, cut short or out of range yields
 * 1, which Orient treats as upright.
 */
#include "convert/exif_orientation.h"

#include <cstring>
#include <utility>

namespace yule::convert {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;

// Reads the TIFF structure of an Exif block, little- or big-endian, every
// read checked against its end.
class TiffReader {
 public:
  TiffReader(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size), little_(size >= 2 && data[0] == 'I') {}

  bool Read16(std::size_t at, std::uint32_t& value) const {
    if (at + 2 > size_) return false;
    value = little_ ? data_[at] | data_[at + 1] << 8
                    : data_[at] << 8 | data_[at + 1];
    return true;
  }
  // Built from two 16-bit reads; the byte order decides which half comes first.
  bool Read32(std::size_t at, std::uint32_t& value) const {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (!Read16(at, little_ ? low : high) ||
        !Read16(at + 2, little_ ? high : low))
      return false;
    value = high << 16 | low;
    return true;
  }

  int Orientation() const {
    std::uint32_t magic = 0;
    std::uint32_t ifd = 0;
    std::uint32_t count = 0;
    if (!Read16(2, magic) || magic != 42 || !Read32(4, ifd) ||
        !Read16(ifd, count))
      return 1;
    for (std::uint32_t i = 0; i < count; ++i) {
      // The directory starts with a 2-byte count, followed by entries of 12 bytes each.
      const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
      std::uint32_t tag = 0;
      std::uint32_t value = 0;
      if (!Read16(entry, tag)) return 1;
      if (tag != kOrientationTag) continue;
      // The value sits 8 bytes into the entry, after the tag, type and count.
      if (!Read16(entry + 8, value) || value < 1 || value > 8) return 1;
      return static_cast<int>(value);
    }
    return 1;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool little_;
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> file) {
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return 1;
  std::size_t at = 2;
  // The markers before the picture data, each with its length.
  while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA) {
    // The length includes its own two bytes but not the marker, hence the 2 + length to the next
    // segment.
    const std::size_t length = file[at + 2] << 8 | file[at + 3];
    if (length < 2 || at + 2 + length > file.size()) return 1;
    const std::uint8_t* payload = file.data() + at + 4;
    // 8 is the length field plus the 6-byte Exif signature, so the comparison stays inside the
    // segment.
    if (file[at + 1] == 0xE1 && length >= 8 &&
        std::memcmp(payload, "Exif\0\0", 6) == 0)
      return TiffReader(payload + 6, length - 8).Orientation();
    at += 2 + length;
  }
  return 1;
}

// Goes through the output's pixels and fetches each from its place in the source. With orientation
// 6 a 4x3 picture becomes 3x4, and output (0, 0) comes from source (0, 2), the bottom left corner.
RgbImage Orient(const RgbImage& image, int orientation) {
  if (orientation <= 1 || orientation > 8) return image;
  const int w = image.width;
  const int h = image.height;
  // Orientations 5 to 8 swap width and height.
  const bool turned = orientation >= 5;
  RgbImage out{turned ? h : w, turned ? w : h, {}};
  out.rgb.resize(image.rgb.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::pair<int, int> from;
      switch (orientation) {
        case 2:
          from = {w - 1 - x, y};
          break;
        case 3:
          from = {w - 1 - x, h - 1 - y};
          break;
        case 4:
          from = {x, h - 1 - y};
          break;
        case 5:
          from = {y, x};
          break;
        case 6:
          from = {y, h - 1 - x};
          break;
        case 7:
          from = {w - 1 - y, h - 1 - x};
          break;
        // Only 8 is left here, as the check at the top has returned for values outside 2 to 8.
        default:
          from = {w - 1 - y, x};
          break;
      }
      const std::uint8_t* p = image.Pixel(from.first, from.second);
      std::copy(
          p, p + 3,
          out.rgb.begin() + 3 * (static_cast<std::size_t>(y) * out.width + x));
    }
  }
  return out;
}

}  // namespace yule::convert
