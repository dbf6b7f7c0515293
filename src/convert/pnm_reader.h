#ifndef YULE_CONVERT_PNM_READER_H_
#define YULE_CONVERT_PNM_READER_H_

#include <cstdint>
#include <span>
#include <string>

#include "convert/source_image.h"

namespace yule::convert {

// Whether the bytes start as a binary PGM (P5) or PPM (P6) does.
bool IsPnm(std::span<const std::uint8_t> bytes);

// A binary PGM or PPM of any maximum value from 1 to 65535 (two bytes a
// sample above 255), each sample scaled to 0..255. Throws
// ConvertError(kExitDataErr) for a damaged or truncated file, or one of more
// than max_pixels pixels.
RgbImage ReadPnm(std::span<const std::uint8_t> bytes, const std::string& name,
                 long long max_pixels);

}  // namespace yule::convert

#endif  // YULE_CONVERT_PNM_READER_H_
