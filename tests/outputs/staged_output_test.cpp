/*
 * Checks how a render's output is staged and put in place, for a single file and for a folder of
 * frames. A test constructs a StagedOutput with the final path and a flag that is true for a
 * folder, writes to what temporary() names, and calls Commit. Leaving the scope without a commit
 * removes the temporary. Paths that cannot be written or replaced make the constructor throw
 * RenderError, while changes made behind the render's back make Commit throw. Many tests then
 * count folder entries, so that a leftover temporary shows up as one too many.
 */
#include "outputs/staged_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>

#include "hosts/render/decoders.h"
#include "outputs/frame_sink.h"
#include "support/special_files.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

// Counts the direct children, without going into subfolders or following links. Dot files count
// too, so a forgotten temporary, whose name begins with .yule-, makes the number one too high.
int EntryCount(const fs::path& dir) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
    ++count;
  }
  return count;
}

TEST(StagedOutputTest, AFileAppearsOnlyAtTheCommit) {
  TempDir dir;
  const fs::path final_path = dir.path() / "show.gif";
  StagedOutput output(final_path, false);
  EXPECT_EQ(output.temporary().parent_path(), dir.path());
  const std::string pid = std::to_string(getpid());
  EXPECT_TRUE(
      output.temporary().filename().string().starts_with(".yule-" + pid + "-"));
  // The name is .yule- (6 characters), the process id, a hyphen (1) and 6 more characters, which
  // makes 13 besides the id. With process id 4321 that is 17.
  EXPECT_EQ(output.temporary().filename().string().size(), 13 + pid.size());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file. A named stream still open at the commit could hold the bytes back in its buffer.
  std::ofstream(output.temporary()) << "GIF89a";
  EXPECT_FALSE(fs::exists(final_path));
  output.Commit();
  EXPECT_EQ(ReadFileBytes(final_path), "GIF89a");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(StagedOutputTest, AnEmptyOutputIsNeverCommitted) {
  TempDir dir;
  dir.Write("show.mp4", "old");
  {
    // Nothing is written to the temporary, so Commit has to throw. The inner block ends the
    // output's life before the folder is counted, so the count covers what the destructor leaves
    // behind as well.
    StagedOutput output(dir.path() / "show.mp4", false);
    try {
      output.Commit();
      ADD_FAILURE() << "no error";
    } catch (const RenderError& error) {
      EXPECT_EQ(error.message, (dir.path() / "show.mp4").string() +
                                   ": the finished output is empty");
    }
  }
  EXPECT_EQ(EntryCount(dir.path()), 1);
  EXPECT_EQ(ReadFileBytes(dir.path() / "show.mp4"), "old");
}

TEST(StagedOutputTest, AnUncommittedTemporaryIsRemoved) {
  TempDir dir;
  dir.Write("show.gif", "old");
  {
    StagedOutput file(dir.path() / "show.gif", false);
    std::ofstream(file.temporary()) << "half";
    StagedOutput folder(dir.path() / "frames", true);
    std::ofstream(folder.temporary() / "000001.png") << "half";
    // The three are the old show.gif, the temporary file and the temporary folder. The
    // half-written frame lies inside that folder and is not counted, and nothing is named frames
    // yet.
    EXPECT_EQ(EntryCount(dir.path()), 3);
  }
  EXPECT_EQ(EntryCount(dir.path()), 1);
  EXPECT_EQ(ReadFileBytes(dir.path() / "show.gif"), "old");
}

TEST(StagedOutputTest, AnEarlierFrameFolderIsReplacedWhole) {
  TempDir dir;
  const fs::path frames = dir.path() / "frames";
  fs::create_directory(frames);
  std::ofstream(frames / "000007.png") << "old";
  std::ofstream(frames / "frames.tsv") << "old";
  // Both old names are ones a frame folder may hold, so the constructor accepts the folder. The
  // commit must not merge the two: 000007.png and frames.tsv go, although the new render has
  // neither.
  StagedOutput output(frames, true);
  std::ofstream(output.temporary() / "000002.png") << "new";
  output.Commit();
  EXPECT_EQ(EntryCount(frames), 1);
  EXPECT_EQ(ReadFileBytes(frames / "000002.png"), "new");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(StagedOutputTest, AFolderWithOtherFilesIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const fs::path folder = dir.path() / "mine";
  fs::create_directory(folder);
  std::ofstream(folder / "notes.txt") << "keep";
  try {
    // The constructor itself must throw, so no object exists whose destructor could tidy up later.
    // The count after the catch shows that the refusal left no temporary in the parent folder.
    StagedOutput output(folder, true);
    FAIL() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(error.message.find("other files"), std::string::npos)
        << error.message;
  }
  EXPECT_EQ(EntryCount(dir.path()), 1);
  EXPECT_EQ(ReadFileBytes(folder / "notes.txt"), "keep");
}

// What a folder to be replaced holds that is not an earlier render's
// frames: each refuses the replacement before anything is written, and
// leaves the folder as it was.
TEST(StagedOutputTest, OnlyRegularFramesMayBeReplaced) {
  // A plain function pointer is enough for make, because the lambdas capture nothing and get what
  // they need through folder. An ASSERT inside one returns from that lambda alone, and the test
  // goes on.
  struct Case {
    std::string name;
    void (*make)(const fs::path& folder);
  };
  const Case cases[] = {
      {"a subfolder named like a frame, with a file",
       [](const fs::path& folder) {
         fs::create_directory(folder / "000001.png");
         std::ofstream(folder / "000001.png" / "holiday.jpg") << "keep";
       }},
      {"an empty subfolder named frames.tsv",
       [](const fs::path& folder) {
         fs::create_directory(folder / "frames.tsv");
       }},
      {"a symbolic link named like a frame",
       [](const fs::path& folder) {
         // The link leads to a real regular file outside the folder, so a check that followed
         // links would take it for a frame. The entry itself has to be looked at.
         std::ofstream(folder.parent_path() / "elsewhere.png") << "keep";
         fs::create_symlink(folder.parent_path() / "elsewhere.png",
                            folder / "000002.png");
       }},
      {"a FIFO named like a frame",
       [](const fs::path& folder) {
         ASSERT_EQ(mkfifo((folder / "000003.png").c_str(), 0600), 0);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path folder = dir.path() / "frames";
    fs::create_directory(folder);
    std::ofstream(folder / "000007.png") << "old";
    c.make(folder);
    // Counted after make, so it is 2 in each case: the ordinary frame 000007.png and the odd entry
    // beside it.
    const int before = EntryCount(folder);
    try {
      StagedOutput output(folder, true);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RenderError& error) {
      EXPECT_NE(error.message.find("other files than frames"),
                std::string::npos)
          << c.name << ": " << error.message;
    }
    EXPECT_EQ(EntryCount(folder), before) << c.name;
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "000007.png")));
  }
}

TEST(StagedOutputTest, ALinkedOrMountedFolderIsRefusedBeforeTheRender) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  std::ofstream(dir.path() / "real" / "000001.png") << "old";
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
  // The folder real holds nothing but a frame, so its contents give no ground for a refusal. What
  // counts is the path: real/.. is the test's own folder, and real/. is real itself, written in a
  // form that is refused.
  const std::pair<fs::path, std::string> cases[] = {
      {dir.path() / "link", "is a symbolic link"},
      {".", "is the current folder, which a render cannot replace"},
      {dir.path() / "real" / "..",
       "a render cannot replace a folder named "
       "through .."},
      {dir.path() / "real" / ".",
       "a render cannot replace a folder named "
       "through ."},
      {"/", "is a mount point"},
      {"/proc", "is a mount point"},
  };
  for (const auto& [folder, why] : cases) {
    if (!fs::exists(folder)) continue;
    try {
      StagedOutput output(folder, true);
      ADD_FAILURE() << folder << ": no error";
    } catch (const RenderError& error) {
      // A result of 0 means that the message begins with this text, and more words may follow it.
      // A match further in, or none, fails.
      EXPECT_EQ(error.message.find(folder.string() + ": " + why), 0u)
          << error.message;
    }
  }
  EXPECT_EQ(EntryCount(dir.path()), 2);
}

TEST(StagedOutputTest, NamesOfTheLongestLegalLengthWork) {
  TempDir dir;
  for (const std::size_t length : {241u, 250u, 255u}) {
    // The four characters of .gif are part of the length: 255 gives 251 times n and the ending. As
    // 255 bytes is the usual limit for a file name on Linux, a temporary named by adding to the
    // final name would not fit.
    const std::string name = std::string(length - 4, 'n') + ".gif";
    StagedOutput output(dir.path() / name, false);
    std::ofstream(output.temporary()) << "GIF89a";
    output.Commit();
    EXPECT_EQ(ReadFileBytes(dir.path() / name), "GIF89a");
    const fs::path folder = dir.path() / std::string(length, 'd');
    StagedOutput frames(folder, true);
    std::ofstream(frames.temporary() / "000001.png") << "png";
    frames.Commit();
    EXPECT_EQ(ReadFileBytes(folder / "000001.png"), "png");
  }
}

TEST(StagedOutputTest, MessagesNameTheOutputNotTheTemporary) {
  TempDir dir;
  StagedOutput output(dir.path() / "show.gif", false);
  const std::string temporary = output.temporary().string();
  // The temporary's path stands in the text twice, and both places have to change, not just the
  // first. Text without it comes back unchanged.
  EXPECT_EQ(output.NameOutput(temporary + ": disk full; " + temporary),
            (dir.path() / "show.gif").string() + ": disk full; " +
                (dir.path() / "show.gif").string());
  EXPECT_EQ(output.NameOutput("no name here"), "no name here");
}

TEST(StagedOutputTest, KnowsWhatAFrameFolderHolds) {
  // Six digits are the least and not a fixed width: a seventh is accepted, while five digits, or a
  // letter among them, are refused.
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("000001.png"));
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("1234567.png"));
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("frames.tsv"));
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("finale.png"));
  EXPECT_FALSE(StagedOutput::IsFrameFolderEntry("00001.png"));
  EXPECT_FALSE(StagedOutput::IsFrameFolderEntry("00000a.png"));
  EXPECT_FALSE(StagedOutput::IsFrameFolderEntry("000001.gif"));
  EXPECT_FALSE(StagedOutput::IsFrameFolderEntry("holiday.png"));
}

TEST(StagedOutputTest, AMissingFolderIsReported) {
  TempDir dir;
  EXPECT_THROW(StagedOutput(dir.path() / "no" / "show.gif", false),
               RenderError);
}

// A FIFO, a character device and links to them are written into in place:
// the output is staged in TMPDIR and copied in at the commit, and nothing
// is created beside them.
TEST(StagedOutputTest, AStreamIsWrittenIntoInPlace) {
  TempDir dir;
  TempDir staging;
  const testing::ScopedTmpdir tmpdir(staging.path());
  // These 200007 bytes are more than the 64 KiB a Linux pipe holds by default, so the FIFO has to
  // be emptied at its other end before the commit can have copied them all.
  const std::string gif = "GIF89a" + std::string(200000, 'x') + ";";
  testing::FifoReader fifo(dir.path() / "fifo.gif");
  fs::create_symlink(dir.path() / "fifo.gif", dir.path() / "to-fifo.gif");
  const bool device = testing::MakeNullDevice(dir.path() / "null.gif");
  if (device) {
    fs::create_symlink(dir.path() / "null.gif", dir.path() / "to-null.gif");
  }
  const int entries = EntryCount(dir.path());
  for (const char* name :
       {"fifo.gif", "to-fifo.gif", "null.gif", "to-null.gif"}) {
    // Where no device could be made, neither null name exists. Trying them would test a new
    // ordinary file instead.
    if (!device && std::string(name).find("null") != std::string::npos) {
      continue;
    }
    StagedOutput output(dir.path() / name, false);
    EXPECT_EQ(output.temporary().parent_path(), staging.path()) << name;
    std::ofstream(output.temporary(), std::ios::binary) << gif;
    output.Commit();
    EXPECT_EQ(EntryCount(dir.path()), entries) << name;
    EXPECT_EQ(EntryCount(staging.path()), 0) << name;
  }
  // Two of the outputs go into the FIFO, one by its own name and one through the link, so the same
  // bytes arrive twice.
  EXPECT_EQ(fifo.Collect(), gif + gif);
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.gif"));
  // The skip stands after the FIFO's checks, so that these run even where no device can be made.
  if (!device) GTEST_SKIP() << "mknod is not allowed here: no device tried";
  EXPECT_TRUE(fs::is_character_file(dir.path() / "null.gif"));
}

// A link to a file stays a link: the file it names is replaced, staged
// beside it.
TEST(StagedOutputTest, ALinkToAFileReplacesTheFileAndStays) {
  TempDir dir;
  fs::create_directory(dir.path() / "elsewhere");
  dir.Write("elsewhere/show.gif", "old");
  fs::create_symlink("elsewhere/show.gif", dir.path() / "show.gif");
  StagedOutput output(dir.path() / "show.gif", false);
  // The staged path comes from the resolved link. canonical also resolves links in the path of the
  // test's own folder, without which the two could differ in spelling.
  EXPECT_EQ(output.temporary().parent_path(),
            fs::canonical(dir.path() / "elsewhere"));
  std::ofstream(output.temporary()) << "GIF89a";
  output.Commit();
  EXPECT_TRUE(fs::is_symlink(dir.path() / "show.gif"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "elsewhere" / "show.gif"), "GIF89a");
  EXPECT_EQ(EntryCount(dir.path() / "elsewhere"), 1);
}

// What cannot be written is refused before anything is written.
TEST(StagedOutputTest, WhatCannotBeWrittenIsRefusedAtTheStart) {
  TempDir dir;
  dir.Write("file", "mine");
  testing::FifoReader fifo(dir.path() / "fifo");
  fs::create_symlink(dir.path() / "nowhere.gif", dir.path() / "dangling.gif");
  const bool socket = testing::MakeSocket(dir.path() / "socket.gif");
  const bool block = testing::MakeBlockDevice(dir.path() / "disk.gif");
  // The two long names are one byte over the limit of 255: 252 and the 4 of .gif, and 256 plain
  // ones. The path file/show.gif uses an ordinary file as a folder, so its reason differs from
  // that for the absent folder no.
  const struct {
    fs::path name;
    bool directory;
    std::string why;
  } cases[] = {
      {dir.path() / "dangling.gif", false, "it is a symbolic link to nothing"},
      {dir.path() / "socket.gif", false, "it is a socket"},
      {dir.path() / "disk.gif", false, "it is a block device"},
      {dir.path() / "fifo", true, "is a FIFO or a device, not a folder"},
      {dir.path() / "file" / "show.gif", false, "Not a directory"},
      {dir.path() / "no" / "show.gif", false, "No such file or directory"},
      {dir.path() / (std::string(252, 'n') + ".gif"), false,
       "File name too long"},
      {dir.path() / std::string(256, 'd'), true, "File name too long"},
  };
  const int entries = EntryCount(dir.path());
  for (const auto& c : cases) {
    // The reason's text tells which case to leave out when its socket or block device could not be
    // made. The FIFO case still runs, as its text has neither word in it.
    if ((!socket && c.why.find("socket") != std::string::npos) ||
        (!block && c.why.find("block") != std::string::npos)) {
      continue;
    }
    try {
      StagedOutput output(c.name, c.directory);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RenderError& error) {
      EXPECT_EQ(error.message.find(c.name.string() + ": " + c.why), 0u)
          << error.message;
    }
    EXPECT_EQ(EntryCount(dir.path()), entries) << c.name;
  }
  EXPECT_EQ(fifo.Collect(), "");
  EXPECT_EQ(ReadFileBytes(dir.path() / "file"), "mine");
}

// Files that arrive in a frame folder while the render runs are never
// deleted: the folder stays as it is, and the new frames go beside it.
TEST(StagedOutputTest, AFolderThatGainsFilesIsKeptAndTheFramesGoBeside) {
  // The name 000009.png is a valid frame name, yet that file must survive. Checking names again at
  // the commit would not be enough: what matters is whether the folder still holds what it held at
  // the start.
  const struct {
    std::string name;
    bool existed;  // the folder was there when the render began
    std::string added;
  } cases[] = {
      {"a note in an earlier render's folder", true, "notes.txt"},
      {"a frame-named file in an earlier render's folder", true, "000009.png"},
      {"a folder made during the render", false, "notes.txt"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path frames = dir.path() / "frames";
    if (c.existed) {
      fs::create_directory(frames);
      std::ofstream(frames / "000007.png") << "old";
    }
    fs::create_directory(dir.path() / "frames.1");  // taken: never replaced
    StagedOutput output(frames, true);
    std::ofstream(output.temporary() / "000002.png") << "new";
    // This does nothing, and reports no error, when the folder is already there, so one line
    // serves both kinds of case.
    fs::create_directory(frames);
    std::ofstream(frames / c.added) << "mine";
    try {
      output.Commit();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RenderError& error) {
      EXPECT_EQ(error.message.find(frames.string() + ": "), 0u) << c.name;
      EXPECT_TRUE(error.message.ends_with(
          "; it is kept as it was, and the new frames are in " +
          frames.string() + ".2"))
          << error.message;
    }
    EXPECT_EQ(ReadFileBytes(frames / c.added), "mine") << c.name;
    EXPECT_EQ(EntryCount(frames), c.existed ? 2 : 1) << c.name;
    // The number goes up until a name is free: frames.1 is taken, even though it is empty, so the
    // frames land in frames.2.
    EXPECT_EQ(ReadFileBytes(dir.path() / "frames.2" / "000002.png"), "new");
    EXPECT_EQ(EntryCount(dir.path() / "frames.1"), 0) << c.name;
    EXPECT_EQ(EntryCount(dir.path()), 3) << c.name;
  }
}

// A file that appears at a new output's name, or that changes at an old
// one, while the render runs is kept as it is; the new output goes to the
// first free NAME.N.EXT beside it.
TEST(StagedOutputTest, AFileThatChangesDuringTheRenderIsKept) {
  const struct {
    std::string name;
    const char* before;  // nullptr: no file at the start
    std::string why;
  } cases[] = {
      {"a file made at a new name", nullptr,
       "a file of that name appeared meanwhile"},
      {"a file written again", "old", "it changed meanwhile"},
      {"a file replaced by another of the same size", "min",
       "it changed meanwhile"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path show = dir.path() / "show.gif";
    if (c.before != nullptr) dir.Write("show.gif", c.before);
    dir.Write("show.1.gif", "taken: never replaced");
    StagedOutput output(show, false);
    std::ofstream(output.temporary()) << "GIF89a";
    // When there is no file, as in the first case, remove returns false and throws nothing. In the
    // other cases show.gif is afterwards a newly made file.
    fs::remove(show);
    dir.Write("show.gif", "mine");
    try {
      output.Commit();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RenderError& error) {
      // The number stands before the extension, unlike a folder's: show.1.gif is taken, so the
      // output becomes show.2.gif.
      EXPECT_EQ(error.message,
                show.string() + ": " + c.why +
                    "; it is kept as it was, and the new output is in " +
                    (dir.path() / "show.2.gif").string())
          << c.name;
    }
    EXPECT_EQ(ReadFileBytes(show), "mine") << c.name;
    EXPECT_EQ(ReadFileBytes(dir.path() / "show.1.gif"),
              "taken: never replaced");
    EXPECT_EQ(ReadFileBytes(dir.path() / "show.2.gif"), "GIF89a") << c.name;
    EXPECT_EQ(EntryCount(dir.path()), 3) << c.name;
  }
}

}  // namespace
}  // namespace yule
