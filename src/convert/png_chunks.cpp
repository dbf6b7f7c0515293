#include "convert/png_chunks.h"

#include <algorithm>
#include <cstddef>

namespace yule::convert {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P',  'N',  'G',
                                       '\r', '\n', 0x1A, '\n'};
// Length, type and CRC around each chunk's data.
constexpr std::size_t kChunkFrame = 12;

std::uint32_t Be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
         bytes[at + 2] << 8 | bytes[at + 3];
}

}  // namespace

bool PngChunksFit(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return true;
  std::size_t at = sizeof kSignature;
  while (bytes.size() - at >= kChunkFrame) {
    const std::uint32_t length = Be32(bytes, at);
    if (length > bytes.size() - at - kChunkFrame) return false;
    if (Be32(bytes, at + 4) == 0x49454E44) return true;  // IEND
    at += kChunkFrame + length;
  }
  return false;
}

}  // namespace yule::convert
