#include "process/staged_temporary.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "process/descriptor.h"
#include "process/stale_temporaries.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// mkstemp and mkdtemp give owner-only access; a temporary gets what a newly
// created file or folder would.
mode_t CreationMode(mode_t requested) {
  const mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

fs::path FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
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

// Copies the file `from` into the FIFO or character device `stream`,
// opened for writing without creating or truncating anything. False, with
// why in *error, when it cannot be opened, is no longer such a stream, or a
// write fails (a signal that cuts a write short is a failure).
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

// Whether `now` is still the file `start` was, untouched.
bool Unchanged(const struct stat& start, const struct stat& now) {
  return start.st_dev == now.st_dev && start.st_ino == now.st_ino &&
         start.st_size == now.st_size &&
         start.st_mtim.tv_sec == now.st_mtim.tv_sec &&
         start.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

// The file at `path` now, as lstat sees it; false when there is none.
bool Look(const fs::path& path, struct stat* now) {
  return ::lstat(path.c_str(), now) == 0 || errno != ENOENT;
}

// `name` with ".N" before its extension: show.1.gif, frames.1.
fs::path Numbered(const fs::path& name, int n) {
  fs::path numbered = name;
  numbered.replace_filename(name.stem().string() + "." + std::to_string(n) +
                            name.extension().string());
  return numbered;
}

// Renames `from` to `to` unless something has that name; EEXIST then. Where
// the file system cannot say so in one step, a link and an unlink do.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

fs::path TemporaryFolder() {
  const char* folder = ::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? fs::path(folder)
                                              : fs::path("/tmp");
}

StagedTemporary::StagedTemporary(fs::path name)
    : name_(std::move(name)), target_(InspectOutput(name_)) {}

StagedTemporary::~StagedTemporary() {
  if (done_ || temporary_.empty()) return;
  // A file goes without allocating. A folder's walk allocates; should
  // memory have run out even for that, the failure must not end the
  // process from a destructor, and the folder is left.
  if (!folder_) {
    unlink(temporary_.c_str());
    return;
  }
  try {
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
  } catch (const std::bad_alloc&) {
  }
}

std::string StagedTemporary::MakeFile() {
  if (!target_.refusal.empty()) return target_.refusal;
  const bool stream = target_.kind == OutputTarget::Kind::kStream;
  const fs::path folder = stream ? TemporaryFolder() : FolderOf(target_.path);
  RemoveStaleTemporaries(folder);
  std::string name = TemporaryTemplate(folder);
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    const std::string why = std::strerror(errno);
    return stream ? "cannot stage it in " + folder.string() + ": " + why : why;
  }
  if (target_.kind == OutputTarget::Kind::kFile) {
    // The file it replaces keeps its group where we may give it, and its
    // permissions.
    [[maybe_unused]] const int ignored = fchown(fd, -1, target_.file.st_gid);
    fchmod(fd, target_.file.st_mode & 0777);
  } else {
    fchmod(fd, CreationMode(0666));
  }
  close(fd);
  temporary_ = name;
  removal_.Track(temporary_, RemovedOnStop::Kind::kFile);
  return "";
}

std::string StagedTemporary::MakeFolder() {
  if (!target_.refusal.empty()) return target_.refusal;
  RemoveStaleTemporaries(FolderOf(name_));
  std::string name = TemporaryTemplate(FolderOf(name_));
  if (mkdtemp(name.data()) == nullptr) return std::strerror(errno);
  chmod(name.c_str(), CreationMode(0777));
  temporary_ = name;
  folder_ = true;
  removal_.Track(temporary_, RemovedOnStop::Kind::kFolder);
  return "";
}

std::string StagedTemporary::CommitFile() {
  std::string why;
  switch (target_.kind) {
    case OutputTarget::Kind::kStream:
      if (!CopyIntoStream(temporary_, name_, &why)) return why;
      unlink(temporary_.c_str());
      break;
    case OutputTarget::Kind::kNew:
      return PutNew();
    default:
      return ReplaceFile();
  }
  Done();
  return "";
}

std::string StagedTemporary::PutNew() {
  if (!RenameNoReplace(temporary_, target_.path)) {
    if (errno != EEXIST) {
      return std::string("cannot rename the finished output: ") +
             std::strerror(errno);
    }
    return KeepBeside("a file of that name appeared meanwhile");
  }
  Done();
  return "";
}

std::string StagedTemporary::ReplaceFile() {
  struct stat now {};
  // Gone meanwhile: the name is free again.
  if (!Look(target_.path, &now)) return PutNew();
  if (!Unchanged(target_.file, now)) {
    return KeepBeside("it changed meanwhile");
  }
  if (std::rename(temporary_.c_str(), target_.path.c_str()) != 0) {
    return std::string("cannot rename the finished output: ") +
           std::strerror(errno);
  }
  // Written over in place, a file would be lost to a write that fails
  // midway; renamed, the name parts from its other links.
  if (now.st_nlink > 1) {
    note_ = "it had " + std::to_string(now.st_nlink) +
            " hard links; the others keep the earlier output";
  }
  Done();
  return "";
}

std::string StagedTemporary::KeepBeside(const std::string& why) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path place = Numbered(target_.path, n);
    if (RenameNoReplace(temporary_, place)) {
      Done();
      return why + "; it is kept as it was, and the new output is in " +
             place.string();
    }
    if (errno != EEXIST) {
      return why +
             "; it is kept as it was, and the new output could not be "
             "kept: " +
             place.string() + ": " + std::strerror(errno);
    }
  }
  return why +
         "; it is kept as it was, and no free NAME.N beside it took "
         "the new output";
}

bool StagedTemporary::CommitFolder() { return MoveTo(name_); }

std::string StagedTemporary::SwapFolderIn(fs::path* old) {
  // One step, so that the name never stands empty; the old folder is then
  // at the temporary's name.
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name_.c_str(),
                  RENAME_EXCHANGE) == 0) {
    Done();
    *old = temporary_;
    return "";
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return std::string("cannot replace: ") + std::strerror(errno);
  }
  return SwapFolderInTwoSteps(old);
}

std::string StagedTemporary::SwapFolderInTwoSteps(fs::path* old) {
  // Out of the way first: rename cannot replace a folder that has files.
  std::string aside = TemporaryTemplate(FolderOf(name_));
  if (mkdtemp(aside.data()) == nullptr) return std::strerror(errno);
  if (std::rename(name_.c_str(), aside.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    rmdir(aside.c_str());
    return "cannot replace: " + why;
  }
  if (std::rename(temporary_.c_str(), name_.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::rename(aside.c_str(), name_.c_str());
    return "cannot replace: " + why;
  }
  Done();
  *old = aside;
  return "";
}

bool StagedTemporary::MoveTo(const fs::path& place) {
  if (std::rename(temporary_.c_str(), place.c_str()) != 0) return false;
  Done();
  return true;
}

void StagedTemporary::Done() {
  done_ = true;
  removal_.Release();
}

fs::path MakeFreshSibling(const fs::path& name, std::string* error) {
  for (int n = 1; n < 1000; ++n) {
    fs::path sibling = name;
    sibling += "." + std::to_string(n);
    if (mkdir(sibling.c_str(), CreationMode(0777)) == 0) return sibling;
    if (errno != EEXIST) {
      *error = sibling.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  *error = name.string() + ": no free NAME.N beside it";
  return {};
}

}  // namespace yule
