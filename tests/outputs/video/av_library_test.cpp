#include "outputs/video/av_library.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/render/decoders.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

TEST(AvLibraryTest, ThePackageIsNamedOnlyWhenTheLibraryIsNotFound) {
  const std::string file = "libavcodec.so.59";
  const std::string needs =
      "video output needs libavcodec.so.59 (Debian package libavcodec59)";
  const std::pair<std::string, std::string> cases[] = {
      {"libavcodec.so.59: cannot open shared object file: No such file or "
       "directory",
       needs},
      {"", needs},
      {"libx264.so.164: cannot open shared object file: No such file or "
       "directory",
       "video output: cannot load libavcodec.so.59: libx264.so.164: cannot "
       "open shared object file: No such file or directory"},
      {"/usr/lib/x86_64-linux-gnu/libavcodec.so.59: undefined symbol: "
       "ff_x_init",
       "video output: cannot load libavcodec.so.59: "
       "/usr/lib/x86_64-linux-gnu/libavcodec.so.59: undefined symbol: "
       "ff_x_init"},
      {"libavcodec.so.59: cannot open shared object file: Permission denied",
       "video output: cannot load libavcodec.so.59: libavcodec.so.59: cannot "
       "open shared object file: Permission denied"},
  };
  for (const auto& [reason, message] : cases) {
    EXPECT_EQ(DescribeLoadFailure(file, "libavcodec59", reason), message);
  }
}

// The loader's words when the address space is full (seen under a limit),
// against those of other failures.
TEST(AvLibraryTest, TheLoadersOutOfMemoryWordsAreKnown) {
  const std::pair<const char*, bool> cases[] = {
      {"libavformat.so.59: failed to map segment from shared object", true},
      {"/lib/x86_64-linux-gnu/libxml2.so.2: cannot allocate symbol search "
       "list: Cannot allocate memory",
       true},
      {"libssh.so.4: cannot allocate memory in static TLS block", true},
      {"out of memory", true},
      {"libavcodec.so.59: cannot open shared object file: No such file or "
       "directory",
       false},
      {"libavutil.so.57: invalid ELF header", false},
      {"/usr/lib/x86_64-linux-gnu/libavcodec.so.59: undefined symbol: "
       "ff_x_init",
       false},
      {"", false},
  };
  for (const auto& [reason, out_of_memory] : cases) {
    EXPECT_EQ(IsLoaderOutOfMemory(reason), out_of_memory) << reason;
  }
}

// A library of the right name that will not load: the render says what the
// loader said, escaped, and names no package.
TEST(AvLibraryTest, ALibraryThatWillNotLoadIsReportedInTheLoadersWords) {
  const fs::path program = fs::path(YULE_BINARY_DIR) / "yule-render";
  if (!fs::exists(program)) GTEST_SKIP() << "not built";
  TempDir dir;
  const fs::path lib = dir.path() / "lib\x1b[2J";
  fs::create_directory(lib);
  const std::string file =
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
  std::ofstream(lib / file) << "not a library";
  const std::string command =
      "cd '" + dir.path().string() + "' && LD_LIBRARY_PATH='" + lib.string() +
      "' '" + program.string() + "' --to 1 show.mp4 > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string shown = (dir.path() / "lib\\x1b[2J" / file).string();
  EXPECT_EQ(ReadFileBytes(dir.path() / "err.txt"),
            "yule-render: video output: cannot load " + file + ": " + shown +
                ": file too short\n");
  EXPECT_FALSE(fs::exists(dir.path() / "show.mp4"));
}

}  // namespace
}  // namespace yule
