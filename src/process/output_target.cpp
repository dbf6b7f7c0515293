#include "process/output_target.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "process/descriptor.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

OutputTarget Refused(std::string why) {
  OutputTarget target;
  target.refusal = std::move(why);
  return target;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// What `info` (the name's own file, through any links) is written as.
OutputTarget Classify(const fs::path& name, const struct stat& info,
                      bool linked) {
  OutputTarget target{OutputTarget::Kind::kFile, name, ""};
  if (S_ISREG(info.st_mode)) {
    if (!linked) return target;
    // Replacing the link itself would cut it from the file it names.
    std::error_code ec;
    target.path = fs::canonical(name, ec);
    return ec ? Refused(ec.message()) : target;
  }
  if (S_ISDIR(info.st_mode)) {
    target.kind = OutputTarget::Kind::kFolder;
    return target;
  }
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
    if (::access(name.c_str(), W_OK) != 0) return Refused(std::strerror(errno));
    target.kind = OutputTarget::Kind::kStream;
    return target;
  }
  if (S_ISSOCK(info.st_mode)) {
    return Refused("it is a socket, which is never written; give a file name");
  }
  if (S_ISBLK(info.st_mode)) {
    return Refused(
        "it is a block device, which is never written; give a file name");
  }
  return Refused("it is neither a file nor a folder; give a file name");
}

// A file of our own among the devices would be taken for one of them.
OutputTarget RefusedInDev(OutputTarget target) {
  fs::path folder = target.path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (target.refusal.empty() && fs::canonical(folder, ec) == "/dev") {
    return Refused("it is no device, and nothing is created in /dev");
  }
  return target;
}

}  // namespace

OutputTarget InspectOutput(const fs::path& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    if (errno != ENOENT) return Refused(std::strerror(errno));
    return RefusedInDev(OutputTarget{OutputTarget::Kind::kNew, name, ""});
  }
  const bool linked = S_ISLNK(info.st_mode);
  if (linked && ::stat(name.c_str(), &info) != 0) {
    if (errno != ENOENT) return Refused(std::strerror(errno));
    return Refused(
        "it is a symbolic link to nothing; give the file it should name, or "
        "remove the link");
  }
  const OutputTarget target = Classify(name, info, linked);
  return target.kind == OutputTarget::Kind::kFile ? RefusedInDev(target)
                                                  : target;
}

fs::path StagingFolderForStreams() {
  const char* folder = ::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? fs::path(folder)
                                              : fs::path("/tmp");
}

bool IsStandardOutput(const fs::path& name) {
  struct stat output {};
  struct stat standard {};
  return ::stat(name.c_str(), &output) == 0 &&
         ::fstat(STDOUT_FILENO, &standard) == 0 &&
         output.st_dev == standard.st_dev && output.st_ino == standard.st_ino;
}

bool CopyIntoStream(const fs::path& from, const fs::path& stream,
                    std::string* error) {
  Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  // No O_CREAT and no O_TRUNC: only what is there is written into.
  Descriptor out(::open(stream.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || out.get() < 0 || ::fstat(out.get(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
    *error = "it is no longer a FIFO or a device; nothing was written";
    return false;
  }
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0 ||
        !WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(n))) {
      *error = std::strerror(errno);
      return false;
    }
  }
  if (::close(out.Release()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace yule
