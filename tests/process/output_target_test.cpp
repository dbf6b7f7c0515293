/*
 * Checks how InspectOutput sorts an output name into new, file, folder or stream, and which path
 * it gives for the bytes. Links are followed to the end, other names stay as given, and looking
 * must leave no trace.
 */
#include "process/output_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/special_files.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using Kind = OutputTarget::Kind;
using testing::TempDir;

TEST(OutputTargetTest, TellsWhatANameIsAndWhereItsBytesGo) {
  TempDir dir;
  dir.Write("file.gif", "old");
  fs::create_directory(dir.path() / "sub");
  dir.Write("sub/real.gif", "old");
  fs::create_symlink("sub/real.gif", dir.path() / "link.gif");
  fs::create_symlink("link.gif", dir.path() / "link-to-link.gif");
  testing::FifoReader fifo(dir.path() / "fifo.gif");
  // Both links must lead here, the second through the first. The expected path is canonical
  // because the temporary folder may itself lie behind a link.
  const fs::path real = fs::canonical(dir.path() / "sub" / "real.gif");
  const struct {
    std::string name;
    Kind kind;
    fs::path path;
  } cases[] = {
      {"new.gif", Kind::kNew, dir.path() / "new.gif"},
      {"file.gif", Kind::kFile, dir.path() / "file.gif"},
      {"link.gif", Kind::kFile, real},
      {"link-to-link.gif", Kind::kFile, real},
      {"sub", Kind::kFolder, dir.path() / "sub"},
      {"fifo.gif", Kind::kStream, dir.path() / "fifo.gif"},
  };
  for (const auto& c : cases) {
    const OutputTarget target = InspectOutput(dir.path() / c.name);
    EXPECT_EQ(target.refusal, "") << c.name;
    EXPECT_EQ(target.kind, c.kind) << c.name;
    EXPECT_EQ(target.path, c.path) << c.name;
  }
  // Inspecting the FIFO must not have sent its reader a byte.
  EXPECT_EQ(fifo.Collect(), "");
}

// Only looked at: nothing is made there.
TEST(OutputTargetTest, NothingIsCreatedAmongTheDevices) {
  const fs::path name = "/dev/yule-test-no-such-device.gif";
  // symlink_status looks at the name itself, so even a dangling link there would stop the test.
  ASSERT_FALSE(fs::exists(fs::symlink_status(name)));
  EXPECT_EQ(InspectOutput(name).refusal,
            "it is no device, and nothing is created in /dev");
}

}  // namespace
}  // namespace yule
