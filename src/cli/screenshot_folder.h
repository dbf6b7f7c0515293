#ifndef YULE_CLI_SCREENSHOT_FOLDER_H_
#define YULE_CLI_SCREENSHOT_FOLDER_H_

#include <filesystem>
#include <string>

namespace yule {

// What tells where a person's pictures go, from the environment.
struct DesktopFolders {
  std::filesystem::path home;         // $HOME; empty when unset
  std::string pictures_variable;      // $XDG_PICTURES_DIR, as set
  std::filesystem::path config_home;  // $XDG_CONFIG_HOME, else ~/.config
};

// This process's, from its environment.
DesktopFolders DesktopFoldersOfThisProcess();

// The desktop's pictures folder: $XDG_PICTURES_DIR, else the one that
// user-dirs.dirs in the config folder names, when that folder exists; else
// the home folder.
std::filesystem::path PicturesFolder(const DesktopFolders& desktop);

// Where F12 saves: the current folder, unless that is the home folder or
// cannot be written to, as when the show is started from the desktop menu;
// then the pictures folder.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& current,
                                       const DesktopFolders& desktop);

}  // namespace yule

#endif  // YULE_CLI_SCREENSHOT_FOLDER_H_
