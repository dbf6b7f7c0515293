#ifndef YULE_CONVERT_SVG_DECODER_H_
#define YULE_CONVERT_SVG_DECODER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// An SVG drawing through librsvg, rendered just large enough to cover
// `cover` keeping its shape; transparent parts laid over black, as a
// picture's are. It is drawn from its own bytes alone: what it refers to
// outside them (pictures, style sheets, entities, included files, on disk
// or on the network) is never loaded. Throws ConvertError(kExitDataErr)
// for a damaged or truncated file, one with no size, or one whose
// rendering would have more than max_pixels pixels. Memory running out
// ends the process as out of memory (librsvg aborts then).
RgbImage DecodeSvg(std::span<const std::uint8_t> bytes, const std::string& name,
                   const PictureSize& cover, long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_SVG_DECODER_H_
