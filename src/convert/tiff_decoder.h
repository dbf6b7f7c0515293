#ifndef YULE_CONVERT_TIFF_DECODER_H_
#define YULE_CONVERT_TIFF_DECODER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// The first page of a TIFF through libtiff, any of the photometrics and
// compressions libtiff turns into RGB, turned upright as its Orientation
// tag says; transparent pixels laid over black. Throws
// ConvertError(kExitDataErr) for a damaged or truncated file or one of more
// than max_pixels pixels; std::bad_alloc when memory runs out.
RgbImage DecodeTiff(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TIFF_DECODER_H_
