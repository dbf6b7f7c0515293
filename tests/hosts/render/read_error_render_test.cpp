#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/render/decoders.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

// yule-render with a LETTER.TXT or FINALE.TXT whose reading fails: a link to
// the reading process's own memory, which fails with EIO at address 0. The
// render ends with the show's error and its number, and writes nothing.
TEST(ReadErrorRenderTest, AFailedReadEndsTheRenderWithTheShowsError) {
  const fs::path program = fs::path(YULE_BINARY_DIR) / "yule-render";
  if (!fs::exists(program)) GTEST_SKIP() << "not built";
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc";
  for (const std::string name : {"LETTER.TXT", "FINALE.TXT"}) {
    TempDir dir;
    TempDir data;
    data.CopyAllData();
    fs::remove(data.path() / name);
    fs::create_symlink("/proc/self/mem", data.path() / name);
    const std::string command =
        "cd '" + dir.path().string() + "' && '" + program.string() +
        "' --data '" + data.path().string() + "' show.gif > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 100) << name;
    EXPECT_EQ(ReadFileBytes(dir.path() / "err.txt"),
              "Runtime error 100: " + name +
                  ": read error (Input/output error)\n"
                  "yule-render: the show's files were read from " +
                  data.path().string() + " (given with --data)\n");
    EXPECT_EQ(ReadFileBytes(dir.path() / "out.txt"), "");
    EXPECT_FALSE(fs::exists(dir.path() / "show.gif"));
  }
}

}  // namespace
}  // namespace yule
