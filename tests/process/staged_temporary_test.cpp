#include "process/staged_temporary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/special_files.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A step that fails says why in words of its own and throws nothing, so
// that each program reports it as its own error; nothing is left behind.
TEST(StagedTemporaryTest, AFailedStepSaysWhyAndLeavesNothing) {
  TempDir dir;
  const fs::path missing = dir.path() / "no-such-folder";
  const testing::ScopedTmpdir tmpdir(missing);
  testing::FifoReader fifo(dir.path() / "fifo.gif");
  fs::create_symlink(dir.path() / "nowhere.gif", dir.path() / "dangling.gif");
  const struct {
    std::string name;
    bool folder;
    std::string why;
  } cases[] = {
      {"dangling.gif", false,
       "it is a symbolic link to nothing; give the file it should name, or "
       "remove the link"},
      {"dangling.gif", true,
       "it is a symbolic link to nothing; give the file it should name, or "
       "remove the link"},
      {"fifo.gif", false,
       "cannot stage it in " + missing.string() +
           ": No such file or directory"},
      {"no/frames", true, "No such file or directory"},
  };
  for (const auto& c : cases) {
    StagedTemporary stage(dir.path() / c.name);
    EXPECT_EQ(c.folder ? stage.MakeFolder() : stage.MakeFile(), c.why)
        << c.name;
    EXPECT_TRUE(stage.temporary().empty()) << c.name;
  }
  EXPECT_EQ(fifo.Collect(), "");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 2);
}

TEST(StagedTemporaryTest, KeptFramesGoToTheFirstFreeNumberedName) {
  TempDir dir;
  fs::create_directory(dir.path() / "frames.1");
  dir.Write("frames.2", "mine");
  std::string error;
  EXPECT_EQ(MakeFreshSibling(dir.path() / "frames", &error),
            dir.path() / "frames.3");
  EXPECT_TRUE(fs::is_directory(dir.path() / "frames.3"));
  EXPECT_EQ(MakeFreshSibling(dir.path() / "no" / "frames", &error), "");
  EXPECT_EQ(error, (dir.path() / "no" / "frames.1").string() +
                       ": No such file or directory");
}

}  // namespace
}  // namespace yule
