#ifndef YULE_CONVERT_PNG_CHUNKS_H_
#define YULE_CONVERT_PNG_CHUNKS_H_

#include <cstdint>
#include <span>

namespace yule::convert {

// Whether a PNG's chunks, up to its end chunk, all lie within the file. The
// decoder makes room for a chunk's data as its length says before it reads
// any, so a few bytes could otherwise ask for a gigabyte. Bytes that are no
// PNG pass.
bool PngChunksFit(std::span<const std::uint8_t> bytes);

}  // namespace yule::convert

#endif  // YULE_CONVERT_PNG_CHUNKS_H_
