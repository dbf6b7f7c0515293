/*
 * Writes a whole file in one call and returns the first failure as text, with an empty string for
 * success.
 */
#include "process/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace yule {
namespace {

// False, with errno, when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // Interrupted before any byte was written: try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // no progress, and no reason given
      return false;
    }
    // A write may take only part; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string WriteFileBytes(const std::filesystem::path& path, int flags,
                           std::string_view bytes) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  const bool written = WriteAll(fd, bytes);
  // Saved now, since close may change errno.
  const int error = errno;
  if (::close(fd) != 0 && written) return std::strerror(errno);
  return written ? "" : std::strerror(error);
}

}  // namespace yule
