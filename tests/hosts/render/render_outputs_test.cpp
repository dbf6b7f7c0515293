// Where yule-render's output goes when its name is not a plain new file:
// standard output through a pipe, and names found unwritable before the
// show runs.
#include <gtest/gtest.h>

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
using testing::TempDir;

fs::path Program() { return fs::path(YULE_BINARY_DIR) / "yule-render"; }

// `show.gif -> /dev/stdout` with standard output a pipe: the GIF arrives in
// the pipe whole, without the closing text after it, and nothing is made.
TEST(RenderOutputsTest, StandardOutputThroughAPipeGetsTheWholeGif) {
  if (!fs::exists(Program())) GTEST_SKIP() << "not built";
  TempDir dir;
  TempDir staging;
  TempDir copy;
  dir.CopyAllData();
  dir.Write("FINALE.TXT", "Bye\r\n");
  fs::create_symlink("/dev/stdout", dir.path() / "show.gif");
  const std::vector<std::string> before = FolderEntries(dir.path());
  const testing::ScopedTmpdir tmpdir(staging.path());
  const testing::PipedRun run = testing::RunPiped(
      dir.path(), Program(), {"--keys", "1:Alt-X", "show.gif"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(run.out.starts_with("GIF89a")) << run.out.substr(0, 16);
  EXPECT_EQ(run.out.back(), ';');  // the trailer ends it: nothing follows
  copy.Write("copy.gif", run.out);
  EXPECT_TRUE(testing::ReadGif(copy.path() / "copy.gif").has_value());
  EXPECT_EQ(FolderEntries(dir.path()), before);
  EXPECT_TRUE(FolderEntries(staging.path()).empty());
}

// With no data files at all the show would end with run-time error 2 as
// soon as it starts; an output that cannot be written is found first.
TEST(RenderOutputsTest, AnUnwritableOutputIsFoundBeforeTheShowRuns) {
  TempDir dir;
  TempDir empty;
  dir.Write("file", "mine");
  const std::string too_long = std::string(252, 'n') + ".gif";
  const fs::path locked = testing::UnwritableFolder(dir.path());
  const std::vector<std::string> before = FolderEntries(dir.path());
  const std::vector<std::string> outputs = {
      (locked / "show.gif").string(),
      (locked / "frames").string() + "/",
      (dir.path() / "no" / "show.gif").string(),
      (dir.path() / "file" / "show.gif").string(),
      (dir.path() / too_long).string(),
      (dir.path() / std::string(256, 'd')).string() + "/",
  };
  for (const std::string& output : outputs) {
    const testing::RenderRunResult run =
        testing::RunRender(empty.path(), {"--quiet", output});
    EXPECT_EQ(run.code, 1) << output << ": " << run.err;
    const std::string named =
        output.substr(0, output.find_last_not_of('/') + 1);
    EXPECT_NE(run.err.find("yule-render: " + named + ": "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Runtime error"), std::string::npos) << run.err;
    EXPECT_EQ(FolderEntries(dir.path()), before);
  }
}

}  // namespace
}  // namespace yule
