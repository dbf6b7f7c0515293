#ifndef YULE_CONVERT_STB_DECODER_H_
#define YULE_CONVERT_STB_DECODER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// A PNG, JPEG, GIF (first frame), BMP or TGA through stb_image, transparent
// pixels laid over black. Throws ConvertError(kExitDataErr) for bytes that
// are no such picture, a damaged one, one that ends before its decoder is
// done, or one of more than max_pixels pixels; std::bad_alloc when the
// decoder runs out of memory.
RgbImage DecodeWithStb(std::span<const std::uint8_t> bytes,
                       const std::string& name, long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_STB_DECODER_H_
