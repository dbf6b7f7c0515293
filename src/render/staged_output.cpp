#include "render/staged_output.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "render/frame_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// mkstemp and mkdtemp give owner-only access; the output gets what a newly
// created file would.
mode_t CreationMode(mode_t requested) {
  const mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

// A short hidden name beside the output, so that any name the folder takes
// leaves room for it.
std::string Template(const fs::path& final_path) {
  return (final_path.parent_path() / ".yule-XXXXXX").string();
}

[[noreturn]] void Fail(const fs::path& path, const std::string& why) {
  throw RenderError{path.string() + ": " + why};
}

// A mount point (or the root) cannot be renamed away and back.
void RefuseMountPoint(const fs::path& folder) {
  struct stat self {};
  struct stat parent {};
  const fs::path above =
      folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  if (stat(folder.c_str(), &self) != 0 || stat(above.c_str(), &parent) != 0) {
    Fail(folder, std::strerror(errno));
  }
  if (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino) {
    Fail(folder,
         "is a mount point, which cannot be replaced; give a folder inside "
         "it");
  }
}

}  // namespace

bool StagedOutput::IsFrameFolderEntry(const fs::path& name) {
  const std::string text = name.filename().string();
  if (text == "frames.tsv") return true;
  if (text.size() < 10 || !text.ends_with(".png")) return false;
  for (std::size_t i = 0; i + 4 < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

void StagedOutput::CheckFolderToReplace() const {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(final_, ec);
  if (!fs::exists(status)) return;
  if (fs::is_symlink(status)) {
    Fail(final_, "is a symbolic link; give the folder itself");
  }
  if (!fs::is_directory(status)) Fail(final_, "not a folder");
  RefuseMountPoint(final_);
  fs::directory_iterator entries(final_, ec);
  if (ec) Fail(final_, ec.message());
  for (; entries != fs::directory_iterator(); entries.increment(ec)) {
    // Only an earlier render's frames: regular files of frame names.
    if (!entries->is_regular_file(ec) || entries->is_symlink(ec) ||
        !IsFrameFolderEntry(entries->path())) {
      Fail(final_,
           "the folder holds other files than frames; give an empty or "
           "new folder");
    }
  }
  if (ec) Fail(final_, ec.message());
}

StagedOutput::StagedOutput(fs::path final_path, bool directory)
    : final_(std::move(final_path)), directory_(directory) {
  std::error_code ec;
  if (directory_) CheckFolderToReplace();
  if (!directory_ && fs::is_directory(final_, ec)) Fail(final_, "is a folder");
  std::string name = Template(final_);
  if (directory_) {
    if (mkdtemp(name.data()) == nullptr) Fail(final_, std::strerror(errno));
    chmod(name.c_str(), CreationMode(0777));
  } else {
    const int fd = mkstemp(name.data());
    if (fd < 0) Fail(final_, std::strerror(errno));
    fchmod(fd, CreationMode(0666));
    close(fd);
  }
  removal_.Track(name, directory_ ? RemovedOnStop::Kind::kFolder
                                  : RemovedOnStop::Kind::kFile);
  temporary_ = name;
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
  std::error_code ignored;
  fs::remove_all(temporary_, ignored);
}

void StagedOutput::Commit() {
  std::error_code ec;
  // An encoder that ends well but writes nothing has failed all the same.
  if (!directory_ && fs::file_size(temporary_, ec) == 0) {
    Fail(final_, "the finished output is empty");
  }
  if (directory_ && fs::exists(final_, ec)) {
    // Out of the way first: rename cannot replace a folder that has files.
    std::string old = Template(final_);
    if (mkdtemp(old.data()) == nullptr) Fail(final_, std::strerror(errno));
    fs::rename(final_, old, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::remove(old, ec);
      Fail(final_, "cannot replace: " + why);
    }
    fs::rename(temporary_, final_, ec);
    if (ec) {
      std::error_code ignored;
      fs::rename(old, final_, ignored);
      Fail(final_, "cannot replace: " + ec.message());
    }
    fs::remove_all(old, ec);
  } else {
    fs::rename(temporary_, final_, ec);
    if (ec) Fail(final_, "cannot rename the finished output: " + ec.message());
  }
  committed_ = true;
  removal_.Release();
}

}  // namespace yule
