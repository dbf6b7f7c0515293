#include "process/staged_temporary.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "support/special_files.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::TempDir;

// The PID of a process that has ended and been reaped.
pid_t GonePid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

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

// What a run killed outright left goes with the next run into the folder:
// only our own pattern, only a gone process's, only regular files and
// folders of files, never through a link.
TEST(StagedTemporaryTest, TheNextRunRemovesWhatAKilledOneLeft) {
  TempDir dir;
  TempDir elsewhere;
  elsewhere.Write("target", "keep");
  const std::string gone = ".yule-" + std::to_string(GonePid());
  const std::string live = ".yule-" + std::to_string(getpid()) + "-Ab12Cd";
  dir.Write(gone + "-Ab12Cd", "half a GIF");
  fs::create_directory(dir.path() / (gone + "-Ef34Gh"));
  dir.Write(gone + "-Ef34Gh/000001.png", "half the frames");
  dir.Write(gone + "-Ef34Gh/frames.tsv", "");
  dir.Write(live, "a live run's");
  dir.Write(".yule-notes", "mine");
  dir.Write(gone + "-notes", "mine too: not six letters");
  fs::create_symlink(elsewhere.path() / "target",
                     dir.path() / (gone + "-Ij56Kl"));
  StagedTemporary stage(dir.path() / "show.gif");
  ASSERT_EQ(stage.MakeFile(), "");
  EXPECT_TRUE(stage.temporary().filename().string().starts_with(
      ".yule-" + std::to_string(getpid()) + "-"));
  std::vector<std::string> expected = {gone + "-Ij56Kl", gone + "-notes", live,
                                       ".yule-notes",
                                       stage.temporary().filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(dir.path()), expected);
  EXPECT_EQ(ReadFileBytes(elsewhere.path() / "target"), "keep");
}

// A file at the name keeps its mode and its group.
TEST(StagedTemporaryTest, AReplacedFileKeepsItsModeAndGroup) {
  TempDir dir;
  dir.Write("show.gif", "old");
  fs::permissions(dir.path() / "show.gif",
                  fs::perms::owner_read | fs::perms::owner_write);
  // A group of someone else's where allowed (as root); else our own.
  const gid_t group =
      chown((dir.path() / "show.gif").c_str(), -1, getgid() + 1) == 0
          ? getgid() + 1
          : getgid();
  StagedTemporary stage(dir.path() / "show.gif");
  ASSERT_EQ(stage.MakeFile(), "");
  dir.Write(stage.temporary().filename().string(), "GIF89a");
  EXPECT_EQ(stage.CommitFile(), "");
  EXPECT_EQ(stage.note(), "");
  struct stat info {};
  ASSERT_EQ(stat((dir.path() / "show.gif").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(ReadFileBytes(dir.path() / "show.gif"), "GIF89a");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"show.gif"});
}

// A file with other hard links is never written over in place, where a
// write that fails midway would cut it short: the commit writes nothing, so
// one that could write no more than a few bytes still succeeds. The name
// gets the new output, the other link keeps the earlier one, and the note
// says so.
TEST(StagedTemporaryTest, AFileWithOtherLinksIsReplacedAndNeverCutShort) {
  TempDir dir;
  dir.Write("linked.gif", "the earlier output");
  fs::create_hard_link(dir.path() / "linked.gif",
                       dir.path() / "other-name.gif");
  const pid_t child = fork();
  if (child == 0) {
    StagedTemporary stage(dir.path() / "linked.gif");
    if (!stage.MakeFile().empty()) _exit(2);
    dir.Write(stage.temporary().filename().string(), "GIF89a, all of it");
    // From here on a write past 4 bytes fails with EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    if (!stage.CommitFile().empty()) _exit(4);
    _exit(stage.note() ==
                  "it had 2 hard links; the others keep the earlier output"
              ? 0
              : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(dir.path() / "linked.gif"), "GIF89a, all of it");
  EXPECT_EQ(ReadFileBytes(dir.path() / "other-name.gif"), "the earlier output");
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::vector<std::string>{"linked.gif", "other-name.gif"}));
}

// A frame folder is exchanged with the finished one in one step: the old
// frames are then at the temporary's name.
TEST(StagedTemporaryTest, AFolderIsSwappedInOneStep) {
  TempDir dir;
  fs::create_directory(dir.path() / "frames");
  dir.Write("frames/000007.png", "old");
  StagedTemporary stage(dir.path() / "frames");
  ASSERT_EQ(stage.MakeFolder(), "");
  dir.Write(stage.temporary().filename().string() + "/000002.png", "new");
  fs::path old;
  ASSERT_EQ(stage.SwapFolderIn(&old), "");
  EXPECT_EQ(old, stage.temporary());
  EXPECT_EQ(ReadFileBytes(old / "000007.png"), "old");
  EXPECT_EQ(ReadFileBytes(dir.path() / "frames" / "000002.png"), "new");
  EXPECT_EQ(FolderEntries(dir.path() / "frames"),
            std::vector<std::string>{"000002.png"});
}

}  // namespace
}  // namespace yule
