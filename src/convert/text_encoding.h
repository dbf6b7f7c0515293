#ifndef YULE_CONVERT_TEXT_ENCODING_H_
#define YULE_CONVERT_TEXT_ENCODING_H_

#include <cstdint>
#include <string>
#include <vector>

namespace yule::convert {

// A text file's characters: UTF-8, its byte order mark dropped, or UTF-16
// with a byte order mark (little- or big-endian) or without one when it is
// plainly UTF-16 (zero bytes in alternate places, as ASCII makes them).
// Throws ConvertError(kExitDataErr) for other bytes with the line and the
// column where they stop being text, naming the legacy code page that an
// 8-bit file looks like and how to convert it; `name` is what the messages
// call the file.
std::u32string DecodeText(const std::vector<std::uint8_t>& bytes,
                          const std::string& name);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXT_ENCODING_H_
