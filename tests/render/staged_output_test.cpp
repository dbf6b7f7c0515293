#include "render/staged_output.h"

#include <gtest/gtest.h>

#include <fstream>

#include "render/decoders.h"
#include "render/frame_sink.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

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
  EXPECT_TRUE(
      output.temporary().filename().string().starts_with("show.gif.partial-"));
  std::ofstream(output.temporary()) << "GIF89a";
  EXPECT_FALSE(fs::exists(final_path));
  output.Commit();
  EXPECT_EQ(ReadFileBytes(final_path), "GIF89a");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(StagedOutputTest, AnUncommittedTemporaryIsRemoved) {
  TempDir dir;
  dir.Write("show.gif", "old");
  {
    StagedOutput file(dir.path() / "show.gif", false);
    std::ofstream(file.temporary()) << "half";
    StagedOutput folder(dir.path() / "frames", true);
    std::ofstream(folder.temporary() / "000001.png") << "half";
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
    StagedOutput output(folder, true);
    FAIL() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(error.message.find("other files"), std::string::npos)
        << error.message;
  }
  EXPECT_EQ(EntryCount(dir.path()), 1);
  EXPECT_EQ(ReadFileBytes(folder / "notes.txt"), "keep");
}

TEST(StagedOutputTest, KnowsWhatAFrameFolderHolds) {
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("000001.png"));
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("1234567.png"));
  EXPECT_TRUE(StagedOutput::IsFrameFolderEntry("frames.tsv"));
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

}  // namespace
}  // namespace yule
