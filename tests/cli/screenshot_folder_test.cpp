/*
 * Checks where screenshots are saved, given the folder the program runs in and what is known of
 * the desktop's folders. The fixture builds a scratch home with a pictures folder, a settings
 * folder and a work folder outside it. Each test passes a current folder and a DesktopFolders
 * value to ScreenshotFolder and compares the path it returns, so the real home of the user running
 * the tests plays no part.
 */
#include "cli/screenshot_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// A home folder with a pictures folder in it and a folder elsewhere.
class ScreenshotFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Home() / "Bilder");
    fs::create_directories(Home() / ".config");
    fs::create_directories(root_.path() / "work");
  }
  fs::path Home() const { return root_.path() / "home"; }
  // The default empty variable leaves user-dirs.dirs in the settings folder as the only source for
  // the pictures folder.
  DesktopFolders Desktop(const std::string& pictures_variable = "") const {
    return DesktopFolders{Home(), pictures_variable, Home() / ".config"};
  }

  testing::TempDir root_;
};

TEST_F(ScreenshotFolderTest, ADesktopStartInTheHomeFolderSavesInThePictures) {
  struct Case {
    const char* variable;
    fs::path expected;
  };
  for (const Case& c :
       {Case{"$HOME/Bilder", Home() / "Bilder"},
        Case{"\"$HOME/Bilder\"", Home() / "Bilder"},
        Case{"", Home()},            // no user-dirs.dirs: the home folder
        Case{"$HOME/Gone", Home()},  // a folder that is not there
        Case{"Bilder", Home()}}) {   // neither absolute nor from $HOME
    EXPECT_EQ(ScreenshotFolder(Home(), Desktop(c.variable)), c.expected)
        << c.variable;
  }
  // An absolute path needs no $HOME in front, unlike the bare "Bilder" above, which is turned
  // down.
  const std::string absolute = (Home() / "Bilder").string();
  EXPECT_EQ(ScreenshotFolder(Home(), Desktop(absolute)), Home() / "Bilder");
}

TEST_F(ScreenshotFolderTest, WithoutTheVariableUserDirsNamesThePictures) {
  root_.Write("home/.config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(ScreenshotFolder(Home(), Desktop()), Home() / "Bilder");
  // The variable wins.
  fs::create_directory(Home() / "Fotos");
  // Fotos has to exist, since a folder that is not there falls back to the home folder.
  EXPECT_EQ(ScreenshotFolder(Home(), Desktop("$HOME/Fotos")), Home() / "Fotos");
}

TEST_F(ScreenshotFolderTest, AnotherWritableFolderKeepsItsScreenshots) {
  const fs::path work = root_.path() / "work";
  EXPECT_EQ(ScreenshotFolder(work, Desktop("$HOME/Bilder")), work);
  // With no home known, nowhere else is.
  EXPECT_EQ(ScreenshotFolder(work, DesktopFolders{}), work);
}

TEST_F(ScreenshotFolderTest, AFolderThatCannotBeWrittenSendsThemToThePictures) {
  // Permission bits do not hold root back, so the folder below would still count as writable.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  const fs::path locked = root_.path() / "locked";
  fs::create_directory(locked);
  chmod(locked.c_str(), 0555);
  EXPECT_EQ(ScreenshotFolder(locked, Desktop("$HOME/Bilder")),
            Home() / "Bilder");
  // Gives back the write permission, so that the scratch folder can be cleared away normally.
  chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace yule
