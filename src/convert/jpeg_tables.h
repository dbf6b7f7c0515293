#ifndef YULE_CONVERT_JPEG_TABLES_H_
#define YULE_CONVERT_JPEG_TABLES_H_

#include <cstdint>
#include <span>

namespace yule::convert {

// Whether every Huffman table a JPEG defines, anywhere in the file, holds
// at most the 256 codes a table has room for. The decoder takes the count
// a table declares on trust and writes past the table's arrays for more.
// Bytes past the end count as zeros, as the decoder reads them; bytes that
// are no JPEG have no tables.
bool HuffmanTablesFit(std::span<const std::uint8_t> jpeg);

}  // namespace yule::convert

#endif  // YULE_CONVERT_JPEG_TABLES_H_
