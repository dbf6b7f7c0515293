#include "platform/folder_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/halt.h"

namespace yule {
namespace {

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

}  // namespace

DescriptorReader::~DescriptorReader() { close(fd_); }

std::size_t DescriptorReader::Read(std::span<std::uint8_t> out, int* error) {
  const ssize_t got = read(fd_, out.data(), out.size());
  if (got >= 0) return static_cast<std::size_t>(got);
  *error = errno;
  return 0;
}

void DescriptorReader::SkipHole() {
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return;
    // No data after `at` (ENXIO): the rest of the file is one hole. A file
    // system without holes leaves the position where it was.
#ifdef SEEK_DATA
  if (lseek(fd_, at, SEEK_DATA) < 0 && errno == ENXIO) lseek(fd_, 0, SEEK_END);
#endif
}

std::unique_ptr<FileReader> FolderSource::OpenReader(const std::string& name,
                                                     int* error) const {
  const std::filesystem::path path = root_ / name;
  // Not blocking: opening a FIFO would wait for a writer.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = DosErrorFromErrno(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *error = kAccessDenied;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DescriptorReader>(fd);
}

}  // namespace yule
