/*
 * Decides whether a render's output may be written and put in place, and leaves the file system
 * moves to stage_. The constructor refuses what cannot be replaced and then makes the temporary;
 * the render writes there, and Commit moves it to the final name. For a folder that exists
 * already, the listing taken at the start is kept in replaced_ and compared with a new one at the
 * commit. If they differ, the new frames go to a sibling folder and the commit throws, leaving the
 * user's folder as it is.
 */
#include "outputs/staged_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "outputs/frame_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using Kind = OutputTarget::Kind;

// A bare name such as frames has an empty parent path, which stat would reject; "." stands for it.
fs::path FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

[[noreturn]] void Fail(const fs::path& path, const std::string& why) {
  throw RenderError{path.string() + ": " + why};
}

// An inode number is unique only within its device, so both have to match.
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
  // Compared by identity and not by name, so an absolute path to the current folder is caught as
  // well.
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
  // A mounted folder lies on another device than its parent, and the root is its own parent, so
  // its inode equals the parent's.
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
  // readdir returns null both at the end and on an error, and errno alone tells them apart, so it
  // has to be zero before the walk.
  errno = 0;
  for (const dirent* entry = readdir(dir); entry != nullptr;
       entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // Links are not followed: a symbolic link named 000001.png is no regular file and makes the
    // folder kOther. Going through dirfd keeps the check in the folder that was opened.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || !StagedOutput::IsFrameFolderEntry(name)) {
      contents = Contents::kOther;
    }
    frames->emplace_back(name, info.st_ino);
  }
  if (errno != 0) contents = Contents::kUnreadable;
  closedir(dir);
  // readdir gives entries in no fixed order; sorted, two listings of the same files compare equal
  // in ReplaceFolder.
  std::sort(frames->begin(), frames->end());
  return contents;
}

// The frames kept beside a folder go to its first free NAME.N.
fs::path FreshSibling(const fs::path& folder) {
  std::string error;
  // The callers move a folder onto the name returned here, and remove it with rmdir when that move
  // fails.
  fs::path sibling = MakeFreshSibling(folder, &error);
  if (sibling.empty()) throw RenderError{error};
  return sibling;
}

}  // namespace

bool StagedOutput::IsFrameFolderEntry(const fs::path& name) {
  const std::string text = name.filename().string();
  if (text == "frames.tsv" || text == "finale.png") return true;
  // Six digits and .png make 10 characters, so 000042.png passes and 42.png does not. Longer
  // numbers pass too; the loop stops before the last four characters, which are the extension.
  if (text.size() < 10 || !text.ends_with(".png")) return false;
  for (std::size_t i = 0; i + 4 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

void StagedOutput::Check(const std::string& why) const {
  if (!why.empty()) Fail(stage_.name(), why);
}

void StagedOutput::CheckFolderToReplace() {
  const fs::path& folder = stage_.name();
  std::error_code ec;
  // Tested before RefuseUnreplaceable, whose stat calls follow links and would judge the link's
  // target instead.
  if (fs::is_symlink(fs::symlink_status(folder, ec))) {
    Fail(folder, "is a symbolic link; give the folder itself");
  }
  RefuseUnreplaceable(folder);
  // An empty folder lists nothing and counts as kFrames, so it may be replaced. The listing stays
  // in replaced_ for the commit to compare with.
  switch (ListFrames(folder, &replaced_)) {
    case Contents::kFrames:
      return;
    case Contents::kOther:
      Fail(folder,
           "the folder holds other files than frames; give an empty or "
           "new folder");
    case Contents::kUnreadable:
      Fail(folder, std::strerror(errno));
  }
}

StagedOutput::StagedOutput(fs::path final_path, bool directory)
    : stage_(std::move(final_path)), directory_(directory) {
  if (directory_) {
    StageFolder();
  } else {
    StageFile();
  }
}

void StagedOutput::StageFile() {
  // A FIFO or a device is let through here, unlike in StageFolder, since a single file can be
  // delivered to one.
  if (stage_.target().kind == Kind::kFolder) Fail(stage_.name(), "is a folder");
  Check(stage_.MakeFile());
}

void StagedOutput::StageFolder() {
  const Kind kind = stage_.target().kind;
  if (kind == Kind::kStream) {
    Fail(stage_.name(), "is a FIFO or a device, not a folder for frames");
  }
  if (kind == Kind::kFile) Fail(stage_.name(), "not a folder");
  // Has to come before MakeFolder, so that a refused folder is left with no temporary made for it.
  if (kind == Kind::kFolder) CheckFolderToReplace();
  Check(stage_.MakeFolder());
}

std::string StagedOutput::NameOutput(std::string message) const {
  const std::string temporary = stage_.temporary().string();
  const std::string output = stage_.name().string();
  // An empty search text would match at every position, and the loop below would insert the
  // output's name without end.
  if (temporary.empty()) return message;
  // The search goes on after the name just put in, so an output name that itself contains the
  // temporary's is not replaced again.
  for (std::size_t at = message.find(temporary); at != std::string::npos;
       at = message.find(temporary, at + output.size())) {
    message.replace(at, temporary.size(), output);
  }
  return message;
}

void StagedOutput::Commit() {
  if (directory_) {
    CommitFolder();
  } else {
    CommitFile();
  }
}

std::string StagedOutput::Note() const {
  if (stage_.note().empty()) return "";
  return stage_.name().string() + ": " + stage_.note();
}

void StagedOutput::CommitFile() {
  // On an error file_size returns the largest value, not 0, so a size that cannot be read is not
  // reported as empty and CommitFile goes on.
  std::error_code ec;
  // An encoder that ends well but writes nothing has failed all the same.
  if (fs::file_size(stage_.temporary(), ec) == 0) {
    Fail(stage_.name(), "the finished output is empty");
  }
  Check(stage_.CommitFile());
}

void StagedOutput::CommitFolder() {
  if (stage_.target().kind == Kind::kFolder) {
    ReplaceFolder();
    return;
  }
  if (!stage_.CommitFolder()) {
    // The reason is worked out from errno before KeepFramesBeside runs, whose own system calls may
    // change it.
    KeepFramesBeside(errno == ENOTEMPTY || errno == EEXIST
                         ? "a folder of that name appeared during the render"
                         : std::strerror(errno));
  }
}

// The earlier frames go, and only they: a folder that holds anything else
// now is kept as it is.
void StagedOutput::ReplaceFolder() {
  Listing now;
  // Names and inode numbers both have to agree, so a frame added, removed or replaced by another
  // file of the same name during the render stops the swap.
  if (ListFrames(stage_.name(), &now) != Contents::kFrames ||
      now != replaced_) {
    KeepFramesBeside("files appeared in the folder during the render");
  }
  fs::path old;
  Check(stage_.SwapFolderIn(&old));
  // The new frames are in place by now; a failure while clearing the old ones leaves them there.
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
  // rmdir succeeds only on an empty folder, so its failure shows that something not deleted above
  // is still inside.
  if (rmdir(old.c_str()) != 0) {
    // Something arrived in the last moment: it stays, under a name of its
    // own.
    const fs::path kept = FreshSibling(stage_.name());
    const bool moved = rename(old.c_str(), kept.c_str()) == 0;
    // Without the move, the sibling would stay behind as an empty folder, and the message names
    // `old`, where the files still are.
    if (!moved) rmdir(kept.c_str());
    Fail(stage_.name(),
         "files appeared in the folder as the render ended; they are "
         "kept in " +
             (moved ? kept : old).string());
  }
}

void StagedOutput::KeepFramesBeside(const std::string& why) {
  const fs::path sibling = FreshSibling(stage_.name());
  if (!stage_.MoveTo(sibling)) {
    // Copied before rmdir, which may overwrite errno.
    const std::string failure = std::strerror(errno);
    rmdir(sibling.c_str());
    Fail(stage_.name(),
         why +
             "; it is kept as it was, and the new frames could not "
             "be kept: " +
             failure);
  }
  // Throws although the frames were saved, so that the caller does not take the named output for
  // replaced.
  Fail(stage_.name(), why +
                          "; it is kept as it was, and the new frames are in " +
                          sibling.string());
}

}  // namespace yule
