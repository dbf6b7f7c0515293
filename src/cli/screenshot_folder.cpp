#include "cli/screenshot_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

namespace yule {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A user-dirs value: "$HOME/Pictures" or an absolute path, in quotes or
// not, with backslash escapes; nothing for anything else.
std::optional<fs::path> ExpandFolder(std::string value, const fs::path& home) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  std::string plain;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    plain += value[i];
  }
  constexpr std::string_view kHome = "$HOME";
  if (plain.starts_with(kHome) && !home.empty() &&
      (plain.size() == kHome.size() || plain[kHome.size()] == '/')) {
    return home / plain.substr(std::min(plain.size(), kHome.size() + 1));
  }
  if (plain.starts_with('/')) return fs::path(plain);
  return std::nullopt;
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs, when it sets one.
std::optional<fs::path> UserDirsPictures(const DesktopFolders& desktop) {
  std::ifstream file(desktop.config_home / "user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::optional<fs::path> found;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(kKey)) {
      found = ExpandFolder(line.substr(kKey.size()), desktop.home);
    }
  }
  return found;
}

bool IsFolder(const std::optional<fs::path>& path) {
  std::error_code ec;
  return path && !path->empty() && fs::is_directory(*path, ec);
}

}  // namespace

DesktopFolders DesktopFoldersOfThisProcess() {
  DesktopFolders desktop;
  desktop.home = Environment("HOME");
  desktop.pictures_variable = Environment("XDG_PICTURES_DIR");
  const std::string config = Environment("XDG_CONFIG_HOME");
  desktop.config_home = !config.empty()         ? fs::path(config)
                        : !desktop.home.empty() ? desktop.home / ".config"
                                                : fs::path();
  return desktop;
}

fs::path PicturesFolder(const DesktopFolders& desktop) {
  std::optional<fs::path> pictures;
  if (!desktop.pictures_variable.empty()) {
    pictures = ExpandFolder(desktop.pictures_variable, desktop.home);
  } else if (!desktop.config_home.empty()) {
    pictures = UserDirsPictures(desktop);
  }
  return IsFolder(pictures) ? *pictures : desktop.home;
}

fs::path ScreenshotFolder(const fs::path& current,
                          const DesktopFolders& desktop) {
  std::error_code ec;
  const bool at_home =
      !desktop.home.empty() && fs::equivalent(current, desktop.home, ec);
  const bool writable = access(current.c_str(), W_OK) == 0;
  if ((at_home || !writable) && !desktop.home.empty()) {
    return PicturesFolder(desktop);
  }
  return current;
}

}  // namespace yule
