#ifndef YULE_CONVERT_FILE_IO_H_
#define YULE_CONVERT_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "process/output_target.h"
#include "process/stop_cleanup.h"

namespace yule::convert {

// The whole of a regular file, at most max_bytes long. Throws ConvertError:
// kExitNoInput when it cannot be opened or read, kExitDataErr when it is
// too large.
std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path,
                                        std::size_t max_bytes);

// Writes the bytes into a file of that name that does not exist yet. False,
// with errno, on failure.
bool WriteNewFile(const std::filesystem::path& path,
                  std::span<const std::uint8_t> bytes);

// A writer that needs a path: it writes the file and returns false, saying
// why in *error, on failure.
using PathWriter =
    std::function<bool(const std::filesystem::path&, std::string*)>;

// One output, made ready before the work: the name is looked at and its
// temporary made at once, so that an output that cannot be written stops
// a conversion before it starts. The temporary has a short hidden name
// beside the file (.yule-XXXXXX, so any name the folder takes works) and is
// renamed onto it, so the name holds either its old contents or all of the
// new ones; a link to a file replaces the file it names, and the link
// stays. A FIFO or a character device is written into in place, never
// replaced: the output is staged in the system's temporary folder and
// copied into it at the commit. Unless committed, the temporary is removed.
// Failures throw ConvertError(kExitCantCreat).
class StagedFile {
 public:
  explicit StagedFile(std::filesystem::path path);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  const std::filesystem::path& temporary() const { return temporary_; }
  void Commit(std::span<const std::uint8_t> bytes);
  void CommitWith(const PathWriter& write);

 private:
  [[noreturn]] void Fail(const std::string& why) const;

  std::filesystem::path path_;
  OutputTarget target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
  // A second stop signal removes the temporary too.
  RemovedOnStop removal_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_FILE_IO_H_
