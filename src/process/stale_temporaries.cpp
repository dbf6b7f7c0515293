#include "process/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>

namespace yule {
namespace {

namespace fs = std::filesystem;

// The process that made the temporary `name` (.yule-PID-XXXXXX), or 0 for
// a name of any other pattern.
pid_t TemporaryOwner(std::string_view name) {
  constexpr std::string_view kPrefix = ".yule-";
  constexpr std::size_t kMaxPidDigits = 7;  // pid_max is at most 2^22
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash > kMaxPidDigits || name.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  for (const char c : name.substr(dash + 1)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return 0;
  }
  return pid;
}

bool ProcessGone(pid_t pid) {
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the folder `name` in `parent` with the regular files in it; a
// folder that holds anything else (a link, a folder) stays whole but for
// its regular files.
void RemoveFolderOfFiles(int parent, const char* name) {
  const int fd =
      ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (dir == nullptr) {
    if (fd >= 0) ::close(fd);
    return;
  }
  for (const dirent* entry = ::readdir(dir); entry != nullptr;
       entry = ::readdir(dir)) {
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      ::unlinkat(fd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

std::string TemporaryTemplate(const fs::path& folder) {
  return (folder / (".yule-" + std::to_string(::getpid()) + "-XXXXXX"))
      .string();
}

void RemoveStaleTemporaries(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  for (const dirent* entry = ::readdir(dir); entry != nullptr;
       entry = ::readdir(dir)) {
    if (!ProcessGone(TemporaryOwner(entry->d_name))) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      continue;
    }
    if (S_ISREG(info.st_mode)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    if (S_ISDIR(info.st_mode)) RemoveFolderOfFiles(::dirfd(dir), entry->d_name);
  }
  ::closedir(dir);
}

}  // namespace yule
