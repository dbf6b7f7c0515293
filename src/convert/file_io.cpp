#include "convert/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "convert/convert_error.h"
#include "host/stop_cleanup.h"

namespace yule::convert {
namespace {

std::string Why(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path,
                                        std::size_t max_bytes) {
  const std::string name = path.string();
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0)
    throw ConvertError(kExitNoInput, "cannot open " + name + ": " + Why(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw ConvertError(kExitNoInput, name + " is not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    throw ConvertError(kExitDataErr, name + " is too large (over " +
                                         std::to_string(max_bytes >> 20) +
                                         " MiB)");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw ConvertError(kExitNoInput,
                         "cannot read " + name + ": " + Why(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path,
                         std::span<const std::uint8_t> bytes) {
  WriteAtomicallyWith(path, [&](const std::filesystem::path& temporary,
                                std::string* error) {
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    bool done = fd.get() >= 0 && WriteAll(fd.get(), bytes);
    done = ::close(fd.Release()) == 0 && done;
    if (!done) *error = Why(errno);
    return done;
  });
}

void WriteAtomicallyWith(const std::filesystem::path& path,
                         const PathWriter& write) {
  const std::string name = path.string();
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    throw ConvertError(kExitCantCreat,
                       "cannot write " + name + ": it is a folder");
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string hidden = ".";
  hidden += path.filename().string();
  hidden += ".partial-XXXXXX";
  std::string temporary = (folder / hidden).string();
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0)
    throw ConvertError(kExitCantCreat,
                       "cannot write " + name + ": " + Why(errno));
  // mkstemp makes the file private; give it the mode a new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd.get(), 0666 & ~mask);
  ::close(fd.Release());
  const RemovedOnStop removal(temporary, RemovedOnStop::Kind::kFile);
  std::string error;
  if (write(temporary, &error)) {
    if (::rename(temporary.c_str(), name.c_str()) == 0) return;
    error = Why(errno);
  }
  ::unlink(temporary.c_str());
  throw ConvertError(kExitCantCreat, "cannot write " + name + ": " + error);
}

}  // namespace yule::convert
