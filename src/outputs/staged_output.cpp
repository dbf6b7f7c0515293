#include "outputs/staged_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "outputs/frame_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using Kind = OutputTarget::Kind;

// mkstemp and mkdtemp give owner-only access; the output gets what a newly
// created file would.
mode_t CreationMode(mode_t requested) {
  const mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

// A short hidden name in `folder`, so that any name the folder takes
// leaves room for it.
std::string Template(const fs::path& folder) {
  return (folder / ".yule-XXXXXX").string();
}

fs::path FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

[[noreturn]] void Fail(const fs::path& path, const std::string& why) {
  throw RenderError{path.string() + ": " + why};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The current folder, a name through . or .., a mount point and the root
// cannot be renamed away and back.
void RefuseUnreplaceable(const fs::path& folder) {
  struct stat self {};
  struct stat parent {};
  struct stat here {};
  if (stat(folder.c_str(), &self) != 0 ||
      stat(FolderOf(folder).c_str(), &parent) != 0 || stat(".", &here) != 0) {
    Fail(folder, std::strerror(errno));
  }
  if (SameFile(self, here)) {
    Fail(folder,
         "is the current folder, which a render cannot replace; give a "
         "folder inside it, such as frames/");
  }
  const std::string last = folder.filename().string();
  if (last == "." || last == "..") {
    Fail(folder, "a render cannot replace a folder named through " + last +
                     "; give its own name");
  }
  if (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino) {
    Fail(folder,
         "is a mount point, which cannot be replaced; give a folder inside "
         "it");
  }
}

enum class Contents { kFrames, kOther, kUnreadable };

// The entries of `folder`, sorted, when each is a regular file of a frame's
// name.
Contents ListFrames(const fs::path& folder,
                    std::vector<std::pair<std::string, ino_t>>* frames) {
  frames->clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return Contents::kUnreadable;
  Contents contents = Contents::kFrames;
  errno = 0;
  for (const dirent* entry = readdir(dir); entry != nullptr;
       entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || !StagedOutput::IsFrameFolderEntry(name)) {
      contents = Contents::kOther;
    }
    frames->emplace_back(name, info.st_ino);
  }
  if (errno != 0) contents = Contents::kUnreadable;
  closedir(dir);
  std::sort(frames->begin(), frames->end());
  return contents;
}

// NAME.1, NAME.2, ...: the first free one, made empty so that nothing else
// takes it while the frames move in.
fs::path FreshSibling(const fs::path& folder) {
  for (int n = 1; n < 1000; ++n) {
    fs::path sibling = folder;
    sibling += "." + std::to_string(n);
    if (mkdir(sibling.c_str(), CreationMode(0777)) == 0) return sibling;
    if (errno != EEXIST) Fail(sibling, std::strerror(errno));
  }
  Fail(folder, "no free NAME.N beside it");
}

}  // namespace

bool StagedOutput::IsFrameFolderEntry(const fs::path& name) {
  const std::string text = name.filename().string();
  if (text == "frames.tsv" || text == "finale.png") return true;
  if (text.size() < 10 || !text.ends_with(".png")) return false;
  for (std::size_t i = 0; i + 4 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

void StagedOutput::CheckFolderToReplace() {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(final_, ec))) {
    Fail(final_, "is a symbolic link; give the folder itself");
  }
  RefuseUnreplaceable(final_);
  switch (ListFrames(final_, &replaced_)) {
    case Contents::kFrames:
      return;
    case Contents::kOther:
      Fail(final_,
           "the folder holds other files than frames; give an empty or "
           "new folder");
    case Contents::kUnreadable:
      Fail(final_, std::strerror(errno));
  }
}

StagedOutput::StagedOutput(fs::path final_path, bool directory)
    : final_(std::move(final_path)),
      target_(InspectOutput(final_)),
      directory_(directory) {
  if (!target_.refusal.empty()) Fail(final_, target_.refusal);
  if (directory_) {
    StageFolder();
  } else {
    StageFile();
  }
}

void StagedOutput::StageFile() {
  if (target_.kind == Kind::kFolder) Fail(final_, "is a folder");
  const fs::path folder = target_.kind == Kind::kStream
                              ? StagingFolderForStreams()
                              : FolderOf(target_.path);
  std::string name = Template(folder);
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    if (target_.kind != Kind::kStream) Fail(final_, std::strerror(errno));
    Fail(final_,
         "cannot stage it in " + folder.string() + ": " + std::strerror(errno));
  }
  fchmod(fd, CreationMode(0666));
  close(fd);
  temporary_ = name;
  removal_.Track(temporary_, RemovedOnStop::Kind::kFile);
}

void StagedOutput::StageFolder() {
  if (target_.kind == Kind::kStream) {
    Fail(final_, "is a FIFO or a device, not a folder for frames");
  }
  if (target_.kind == Kind::kFile) Fail(final_, "not a folder");
  if (target_.kind == Kind::kFolder) CheckFolderToReplace();
  std::string name = Template(FolderOf(final_));
  if (mkdtemp(name.data()) == nullptr) Fail(final_, std::strerror(errno));
  chmod(name.c_str(), CreationMode(0777));
  temporary_ = name;
  removal_.Track(temporary_, RemovedOnStop::Kind::kFolder);
}

std::string StagedOutput::NameOutput(std::string message) const {
  const std::string temporary = temporary_.string();
  if (temporary.empty()) return message;
  for (std::size_t at = message.find(temporary); at != std::string::npos;
       at = message.find(temporary, at + final_.string().size())) {
    message.replace(at, temporary.size(), final_.string());
  }
  return message;
}

StagedOutput::~StagedOutput() {
  if (committed_) return;
  // A file goes without allocating. A folder's walk allocates; should
  // memory have run out even for that, the failure must not end the
  // process from a destructor, and the folder is left.
  if (!directory_) {
    unlink(temporary_.c_str());
    return;
  }
  try {
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
  } catch (const std::bad_alloc&) {
  }
}

void StagedOutput::Commit() {
  if (directory_) {
    CommitFolder();
  } else {
    CommitFile();
  }
  committed_ = true;
  removal_.Release();
}

void StagedOutput::CommitFile() {
  std::error_code ec;
  // An encoder that ends well but writes nothing has failed all the same.
  if (fs::file_size(temporary_, ec) == 0) {
    Fail(final_, "the finished output is empty");
  }
  if (target_.kind == Kind::kStream) {
    std::string why;
    if (!CopyIntoStream(temporary_, final_, &why)) Fail(final_, why);
    fs::remove(temporary_, ec);
    return;
  }
  fs::rename(temporary_, target_.path, ec);
  if (ec) Fail(final_, "cannot rename the finished output: " + ec.message());
}

void StagedOutput::CommitFolder() {
  if (target_.kind == Kind::kFolder) {
    ReplaceFolder();
    return;
  }
  // Only an empty folder that appeared meanwhile can be renamed over.
  if (rename(temporary_.c_str(), final_.c_str()) != 0) {
    KeepFramesBeside(errno == ENOTEMPTY || errno == EEXIST
                         ? "a folder of that name appeared during the render"
                         : std::strerror(errno));
  }
}

// The earlier frames go, and only they: a folder that holds anything else
// now is kept as it is.
void StagedOutput::ReplaceFolder() {
  Listing now;
  if (ListFrames(final_, &now) != Contents::kFrames || now != replaced_) {
    KeepFramesBeside("files appeared in the folder during the render");
  }
  // Out of the way first: rename cannot replace a folder that has files.
  std::string old = Template(FolderOf(final_));
  if (mkdtemp(old.data()) == nullptr) Fail(final_, std::strerror(errno));
  if (rename(final_.c_str(), old.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    rmdir(old.c_str());
    Fail(final_, "cannot replace: " + why);
  }
  if (rename(temporary_.c_str(), final_.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    rename(old.c_str(), final_.c_str());
    Fail(final_, "cannot replace: " + why);
  }
  committed_ = true;
  RemoveReplaced(old);
}

// The earlier frames, moved aside to `old`, are deleted, each only if it is
// still the file that was listed at the start.
void StagedOutput::RemoveReplaced(const fs::path& old) const {
  for (const auto& [name, inode] : replaced_) {
    const fs::path path = old / name;
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && info.st_ino == inode) {
      unlink(path.c_str());
    }
  }
  if (rmdir(old.c_str()) != 0) {
    // Something arrived in the last moment: it stays, under a name of its
    // own.
    const fs::path kept = FreshSibling(final_);
    const bool moved = rename(old.c_str(), kept.c_str()) == 0;
    if (!moved) rmdir(kept.c_str());
    Fail(final_,
         "files appeared in the folder as the render ended; they are "
         "kept in " +
             (moved ? kept : old).string());
  }
}

void StagedOutput::KeepFramesBeside(const std::string& why) {
  const fs::path sibling = FreshSibling(final_);
  if (rename(temporary_.c_str(), sibling.c_str()) != 0) {
    const std::string failure = std::strerror(errno);
    rmdir(sibling.c_str());
    Fail(final_, why +
                     "; it is kept as it was, and the new frames could not "
                     "be kept: " +
                     failure);
  }
  committed_ = true;
  Fail(final_, why + "; it is kept as it was, and the new frames are in " +
                   sibling.string());
}

}  // namespace yule
