#include "convert/jpeg_tables.h"

#include <algorithm>
#include <cstddef>

namespace yule::convert {
namespace {

constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::size_t kMaxCodes = 256;

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at < bytes.size() ? bytes[at] : 0;
}

// Markers that stand alone, with no length after them: the restarts, the
// start and end of the image, and the temporary one.
bool StandsAlone(std::uint8_t marker) {
  return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

// The tables of one segment, read as the decoder reads them: table after
// table while its length lasts, each table's codes counted in full even
// where they run past the segment.
bool SegmentFits(std::span<const std::uint8_t> bytes, std::size_t at,
                 std::size_t length) {
  long left = static_cast<long>(length) - 2;
  while (left > 0) {
    const std::uint8_t kind = ByteAt(bytes, at);
    if (kind >> 4 > 1 || (kind & 15) > 3) return true;  // refused there
    std::size_t codes = 0;
    for (std::size_t i = 1; i <= 16; ++i) codes += ByteAt(bytes, at + i);
    if (codes > kMaxCodes) return false;
    at += 17 + codes;
    left -= static_cast<long>(17 + codes);
  }
  return true;
}

}  // namespace

bool HuffmanTablesFit(std::span<const std::uint8_t> jpeg) {
  // A JPEG to the decoder: fill bytes, then the start-of-image marker.
  std::size_t at = 0;
  while (at < jpeg.size() && jpeg[at] == 0xFF) ++at;
  if (at == 0 || ByteAt(jpeg, at) != 0xD8) return true;
  // Every marker outside the segments' own bytes is looked at, the
  // compressed data between them byte by byte, as the decoder may find a
  // marker anywhere in it.
  while (at < jpeg.size()) {
    if (jpeg[at++] != 0xFF) continue;
    while (at < jpeg.size() && jpeg[at] == 0xFF) ++at;
    if (at >= jpeg.size()) break;
    const std::uint8_t marker = jpeg[at++];
    if (StandsAlone(marker)) continue;
    const std::size_t length = ByteAt(jpeg, at) << 8 | ByteAt(jpeg, at + 1);
    if (marker == kDefineHuffmanTables && !SegmentFits(jpeg, at + 2, length))
      return false;
    at += std::max<std::size_t>(length, 2);
  }
  return true;
}

}  // namespace yule::convert
