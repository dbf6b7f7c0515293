#ifndef YULE_TESTS_SUPPORT_SPECIAL_FILES_H_
#define YULE_TESTS_SUPPORT_SPECIAL_FILES_H_

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace yule::testing {

// Makes, in a scratch folder, a character device that discards what it is
// given (as /dev/null does), a block device, or a listening socket. False
// when this process may not (mknod needs root).
bool MakeNullDevice(const std::filesystem::path& path);
bool MakeBlockDevice(const std::filesystem::path& path);
bool MakeSocket(const std::filesystem::path& path);

// A folder that takes no new files from this process: `scratch`/locked
// without write permission, or for root, who passes over permissions,
// /sys (sysfs takes none from anyone).
std::filesystem::path UnwritableFolder(const std::filesystem::path& scratch);

// A new FIFO at `path` and a reader on it that collects everything written
// into it. The reader holds a write end of its own until Collect, so that
// a writer that never comes cannot leave it waiting.
class FifoReader {
 public:
  explicit FifoReader(const std::filesystem::path& path);
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader();

  // Everything written by the writers that have come and gone.
  std::string Collect();

 private:
  int read_end_ = -1;
  int own_write_end_ = -1;
  std::string bytes_;
  std::thread reader_;
};

// TMPDIR names `folder` while this lives.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const std::filesystem::path& folder);
  ScopedTmpdir(const ScopedTmpdir&) = delete;
  ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;
  ~ScopedTmpdir();

 private:
  std::optional<std::string> previous_;
};

struct PipedRun {
  int code = -1;  // the exit code, 128 + N for signal N
  std::string out;
  std::string err;
};

// `program` with `args`, started in `dir` with its standard output a pipe
// that this reads to the end, and its standard error collected too.
PipedRun RunPiped(const std::filesystem::path& dir,
                  const std::filesystem::path& program,
                  const std::vector<std::string>& args);

}  // namespace yule::testing

#endif  // YULE_TESTS_SUPPORT_SPECIAL_FILES_H_
