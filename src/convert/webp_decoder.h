#ifndef YULE_CONVERT_WEBP_DECODER_H_
#define YULE_CONVERT_WEBP_DECODER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// A WebP, lossy or lossless, through libwebp; of an animation, the first
// frame on its canvas. Transparent pixels are laid over black. Throws
// ConvertError(kExitDataErr) for a damaged or truncated file or one of more
// than max_pixels pixels; std::bad_alloc when memory runs out.
RgbImage DecodeWebp(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_WEBP_DECODER_H_
