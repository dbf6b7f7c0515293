#ifndef YULE_CONVERT_GZIP_READER_H_
#define YULE_CONVERT_GZIP_READER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yule::convert {

// True when the bytes start as a gzip file does.
bool IsGzip(std::span<const std::uint8_t> bytes);

// What a gzip file holds, every member of it, in memory. Throws
// ConvertError(kExitDataErr) for one that is damaged or cut short, or that
// would unpack to more than max_bytes; `name` is what the messages call it.
std::vector<std::uint8_t> Gunzip(std::span<const std::uint8_t> bytes,
                                 std::size_t max_bytes,
                                 const std::string& name);

}  // namespace yule::convert

#endif  // YULE_CONVERT_GZIP_READER_H_
