#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/convert_error.h"
#include "convert/picture_format.h"
#include "convert/source_image.h"

// yule-convert's drawings: SVG text through the picture verbs' one entry,
// rendered to cover the opening picture's 320x240. A drawing renders into
// a picture at least that large, anything else decodes as it is, or it is
// refused with exit 65. Its seeds are
// drawings, so that what the fuzzer changes mostly stays one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  constexpr long long kMaxPixels = 1'000'000;
  const std::span bytes(data, size);
  const bool drawing = yule::convert::SniffPictureFormat(bytes) ==
                       yule::convert::PictureFormat::kSvg;
  try {
    const yule::convert::RgbImage image = yule::convert::DecodeSourceImage(
        bytes, "in", {{1, 1}, {320, 240}, kMaxPixels});
    if ((drawing && (image.width < 320 || image.height < 240)) ||
        image.rgb.size() != 3u * image.width * image.height)
      std::abort();
  } catch (const yule::convert::ConvertError& error) {
    if (error.code() != yule::kExitDataErr) std::abort();
  }
  return 0;
}
