// yule-poster as a process: its output is staged as every program's is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::TempDir;

// Runs the built program through the shell. Its error text goes to the data folder, so that out_
// holds nothing but what a test or the program put there and can be compared as a whole.
class PosterProgramTest : public ::testing::Test {
 protected:
  PosterProgramTest() { data_.CopyAllData(); }

  // yule-poster on the show's files, writing `name`; the exit code, with
  // its standard error in *err.
  int RunPoster(const fs::path& name, std::string* err) const {
    // The quotes keep paths with blanks in one piece; the paths themselves must not contain a
    // single quote.
    const std::string command = "'" + Program().string() + "' '" +
                                data_.path().string() + "' '" + name.string() +
                                "' 2> '" + ErrFile() + "'";
    const int status = std::system(command.c_str());
    *err = ReadFileBytes(ErrFile());
    // -1 stands for a run without a normal exit and cannot equal a real exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static fs::path Program() {
    return fs::path(YULE_BINARY_DIR) / "yule-poster";
  }
  std::string ErrFile() const { return (data_.path() / "err.txt").string(); }

  TempDir data_;
  TempDir out_;
};

TEST_F(PosterProgramTest, APosterOverAFileKeepsItsMode) {
  if (!fs::exists(Program())) GTEST_SKIP() << "not built";
  out_.Write("poster.png", "mine");
  // Mode 0600 is narrower than new files usually get, so a replacement made with default
  // permissions would show.
  fs::permissions(out_.path() / "poster.png",
                  fs::perms::owner_read | fs::perms::owner_write);
  std::string err;
  EXPECT_EQ(RunPoster(out_.path() / "poster.png", &err), 0) << err;
  EXPECT_EQ(err, "");
  struct stat info {};
  ASSERT_EQ(stat((out_.path() / "poster.png").c_str(), &info), 0);
  // The mask drops the file type and keeps the permission and special bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // The PNG signature proves that the old text was replaced.
  EXPECT_TRUE(ReadFileBytes(out_.path() / "poster.png")
                  .starts_with("\x89PNG\r\n\x1a\n"));
  // No staging file may remain beside the poster.
  EXPECT_EQ(FolderEntries(out_.path()), std::vector<std::string>{"poster.png"});
}

// A name that cannot take the poster is refused before the show is played,
// with why, as the other programs word it, and exit 73.
TEST_F(PosterProgramTest, ANameThatCannotTakeThePosterIsRefused) {
  if (!fs::exists(Program())) GTEST_SKIP() << "not built";
  fs::create_directory(out_.path() / "folder.png");
  // The target is never created, so the link leads nowhere.
  fs::create_symlink(out_.path() / "nowhere.png", out_.path() / "dangling.png");
  const struct {
    std::string name;
    std::string why;
  } cases[] = {
      {"folder.png", "is a folder"},
      {"dangling.png",
       "it is a symbolic link to nothing; give the file it should name, or "
       "remove the link"},
      {"no/poster.png", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const fs::path name = out_.path() / c.name;
    std::string err;
    EXPECT_EQ(RunPoster(name, &err), 73) << c.name;
    // Compares the whole error output, so any extra line fails too.
    EXPECT_EQ(err, "yule-poster: " + name.string() + ": " + c.why + "\n");
  }
  // Neither the link's target nor the folder "no" may have been created by the refused runs.
  EXPECT_EQ(FolderEntries(out_.path()),
            (std::vector<std::string>{"dangling.png", "folder.png"}));
  EXPECT_TRUE(FolderEntries(out_.path() / "folder.png").empty());
}

}  // namespace
}  // namespace yule
