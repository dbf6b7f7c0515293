#ifndef YULE_CONVERT_HEIF_DECODER_H_
#define YULE_CONVERT_HEIF_DECODER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// The primary image of a HEIF file (HEIC, as phones make them, or AVIF)
// through libheif, turned and mirrored as its rotation and mirror
// properties say and cropped as its clean aperture does; transparent
// pixels laid over black. Throws ConvertError(kExitDataErr) for a damaged
// or truncated file or one of more than max_pixels pixels; std::bad_alloc
// when memory runs out.
RgbImage DecodeHeif(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_HEIF_DECODER_H_
