#ifndef YULE_CONVERT_FILE_IO_H_
#define YULE_CONVERT_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "process/staged_temporary.h"

namespace yule::convert {

// The whole of a regular file, at most max_bytes long. Throws ConvertError:
// kExitNoInput when it cannot be opened or read, kExitDataErr when it is
// too large.
std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path,
                                        std::size_t max_bytes);

// Writes the bytes into a file of that name that does not exist yet. Empty,
// or the system's reason.
std::string WriteNewFile(const std::filesystem::path& path,
                         std::span<const std::uint8_t> bytes);

// A writer that needs a path: it writes the file and returns false, saying
// why in *error, on failure.
using PathWriter =
    std::function<bool(const std::filesystem::path&, std::string*)>;

// One output, made ready before the work: the name is looked at and its
// StagedTemporary made at once, so that an output that cannot be written
// stops a conversion before it starts; the commit puts it in place, so the
// name holds either its old contents or all of the new ones. Unless
// committed, the temporary is removed. Failures throw
// ConvertError(kExitCantCreat).
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path path);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::filesystem::path& temporary() const { return stage_.temporary(); }
  void Commit(std::span<const std::uint8_t> bytes);
  void CommitWith(const PathWriter& write);
  // Once committed, a warning for the user ("NAME: why"): other hard links
  // keep the earlier output. Empty otherwise.
  std::string Warning() const;

 private:
  [[noreturn]] void Fail(const std::string& why) const;

  StagedTemporary stage_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_FILE_IO_H_
