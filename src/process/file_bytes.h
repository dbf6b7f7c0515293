#ifndef YULE_PROCESS_FILE_BYTES_H_
#define YULE_PROCESS_FILE_BYTES_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace yule {

// Writes all of `bytes` into `path`, opened for writing with `flags` added
// (O_CREAT | O_EXCL for a new file, O_TRUNC for a staged one), and closes
// it. Empty, or the system's reason ("No space left on device"), as the
// close reports a failure too.
std::string WriteFileBytes(const std::filesystem::path& path, int flags,
                           std::string_view bytes);

}  // namespace yule

#endif  // YULE_PROCESS_FILE_BYTES_H_
