/*
 * Decides what an output name stands for by looking at the file system, without opening or
 * creating anything. InspectOutput takes the name itself with lstat, follows a link with stat, and
 * hands what it finds to Classify. Names to create or replace then pass RefusedInDev. A refusal
 * travels as text inside the returned target, so callers must test it before they trust the kind.
 */
#include "process/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace yule {
namespace {

namespace fs = std::filesystem;

OutputTarget Refused(std::string why) {
  // The kind stays kNew and the path empty.
  OutputTarget target;
  target.refusal = std::move(why);
  return target;
}

// What `info` (the name's own file, through any links) is written as.
OutputTarget Classify(const fs::path& name, const struct stat& info,
                      bool linked) {
  OutputTarget target{OutputTarget::Kind::kFile, name, info, ""};
  if (S_ISREG(info.st_mode)) {
    if (!linked) return target;
    // Replacing the link itself would cut it from the file it names.
    std::error_code ec;
    // Resolved through every link, so that a later rename lands on the real file.
    target.path = fs::canonical(name, ec);
    return ec ? Refused(ec.message()) : target;
  }
  if (S_ISDIR(info.st_mode)) {
    target.kind = OutputTarget::Kind::kFolder;
    return target;
  }
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
    // Asked without opening, because opening a FIFO for writing can wait for a reader.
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
  // A bare name has no parent; it lies in the current folder.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  // If the folder cannot be resolved, canonical gives an empty path, which does not match, and the
  // target passes unchanged.
  if (target.refusal.empty() && fs::canonical(folder, ec) == "/dev") {
    return Refused("it is no device, and nothing is created in /dev");
  }
  return target;
}

}  // namespace

OutputTarget InspectOutput(const fs::path& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    // Only ENOENT means that the name is free; a missing parent folder gives it too.
    if (errno != ENOENT) return Refused(std::strerror(errno));
    return RefusedInDev(OutputTarget{OutputTarget::Kind::kNew, name, {}, ""});
  }
  // Noted before stat overwrites `info` with the file behind the link.
  const bool linked = S_ISLNK(info.st_mode);
  if (linked && ::stat(name.c_str(), &info) != 0) {
    if (errno != ENOENT) return Refused(std::strerror(errno));
    return Refused(
        "it is a symbolic link to nothing; give the file it should name, or "
        "remove the link");
  }
  const OutputTarget target = Classify(name, info, linked);
  // Streams and folders skip the check, so /dev/null stays usable.
  return target.kind == OutputTarget::Kind::kFile ? RefusedInDev(target)
                                                  : target;
}

bool IsStandardOutput(const fs::path& name) {
  struct stat output {};
  struct stat standard {};
  // Inode numbers are unique only within a device, so both must match. A name that does not exist
  // yet gives false.
  return ::stat(name.c_str(), &output) == 0 &&
         ::fstat(STDOUT_FILENO, &standard) == 0 &&
         output.st_dev == standard.st_dev && output.st_ino == standard.st_ino;
}

}  // namespace yule
