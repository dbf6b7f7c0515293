#ifndef YULE_CONVERT_FILE_IO_H_
#define YULE_CONVERT_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace yule::convert {

// The whole of a regular file, at most max_bytes long. Throws ConvertError:
// kExitNoInput when it cannot be opened or read, kExitDataErr when it is
// too large.
std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path,
                                        std::size_t max_bytes);

// Writes the bytes under a temporary name in the same folder and renames
// that onto the path, so the path holds either its old contents or all of
// the new ones. Throws ConvertError(kExitCantCreat) on failure.
void WriteFileAtomically(const std::filesystem::path& path,
                         std::span<const std::uint8_t> bytes);

// The same for a writer that needs a path: it writes the temporary file
// and returns false, saying why in *error, on failure.
using PathWriter =
    std::function<bool(const std::filesystem::path&, std::string*)>;
void WriteAtomicallyWith(const std::filesystem::path& path,
                         const PathWriter& write);

}  // namespace yule::convert

#endif  // YULE_CONVERT_FILE_IO_H_
