#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/convert_error.h"
#include "convert/source_image.h"

// yule-convert's picture input on any bytes, every format through the one
// entry the picture and texture verbs use: it decodes into a picture of the
// size it says, or refuses with exit 65. Pictures are held to a megapixel,
// so that the few bytes of a header claiming a huge one stay quick to
// refuse and the fuzzer's memory stays in bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  constexpr long long kMaxPixels = 1'000'000;
  try {
    const yule::convert::RgbImage image = yule::convert::DecodeSourceImage(
        std::span(data, size), "in", {{1, 1}, {320, 240}, kMaxPixels});
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != 3u * image.width * image.height)
      std::abort();
  } catch (const yule::convert::ConvertError& error) {
    if (error.code() != yule::kExitDataErr) std::abort();
  }
  return 0;
}
