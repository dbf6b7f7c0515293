#include "outputs/video/av_library.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "outputs/frame_sink.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

// Each entry pairs a library file with its package. The reasons in the cases below follow this
// order, one for each library.
const std::vector<SharedLibrary> kLibraries = {
    {"libavutil.so.57", "libavutil57"},
    {"libavcodec.so.59", "libavcodec59"},
    {"libavformat.so.59", "libavformat59"}};

// Repeats the wording glibc's loader uses for a file it cannot find. The file named may be the
// library asked for or another one it depends on.
std::string NotFound(const std::string& file) {
  return file + ": cannot open shared object file: No such file or directory";
}

TEST(AvLibraryTest, EveryMissingLibraryIsNamedWithOneAptLine) {
  using Reasons = std::vector<std::optional<std::string>>;
  const std::string broken = "/usr/lib/libavcodec.so.59: undefined symbol: x";
  // No value means that the library loaded; an empty reason counts as missing, as the third case
  // shows. One library that is there but fails outweighs missing ones, so the message then leaves
  // those out. The ending matters too: with Permission denied the same opening words mean a failed
  // load, not a missing file.
  const std::pair<Reasons, std::string> cases[] = {
      {{std::nullopt, std::nullopt, std::nullopt}, ""},
      {{std::nullopt, NotFound("libavcodec.so.59"), std::nullopt},
       "video output needs libavcodec.so.59: sudo apt install libavcodec59"},
      {{NotFound("libavutil.so.57"), "", NotFound("libavformat.so.59")},
       "video output needs libavutil.so.57, libavcodec.so.59 and "
       "libavformat.so.59: sudo apt install libavutil57 libavcodec59 "
       "libavformat59"},
      // Missing for want of a sibling: the sibling is what is missing.
      {{std::nullopt, NotFound("libavutil.so.57"), NotFound("libavutil.so.57")},
       "video output needs libavutil.so.57: sudo apt install libavutil57"},
      // There but will not load: the loader's words, no package.
      {{std::nullopt, NotFound("libx264.so.164"),
        NotFound("libavformat.so.59")},
       "video output: cannot load libavcodec.so.59: " +
           NotFound("libx264.so.164")},
      {{NotFound("libavutil.so.57"), broken, std::nullopt},
       "video output: cannot load libavcodec.so.59: " + broken},
      {{std::nullopt,
        "libavcodec.so.59: cannot open shared object file: "
        "Permission denied",
        std::nullopt},
       "video output: cannot load libavcodec.so.59: libavcodec.so.59: cannot "
       "open shared object file: Permission denied"},
  };
  for (const auto& [reasons, message] : cases) {
    EXPECT_EQ(DescribeLoadFailures(kLibraries, reasons), message);
  }
}

// The render's own libraries, with a loader that finds only libavutil.
TEST(AvLibraryTest, TheRenderNamesEveryLibraryItCannotFind) {
  std::vector<std::string> asked;
  const auto only_avutil = [&asked](const std::string& file,
                                    std::string& error) -> void* {
    asked.push_back(file);
    // A handle just has to be non-null to count as loaded, so the address of a local serves.
    if (file.starts_with("libavutil.so.")) return &asked;
    error = NotFound(file);
    return nullptr;
  };
  // The major versions come from the headers this test is built with, so the expected names move
  // with them.
  const std::string codec =
      "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
  const std::string format =
      "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
  try {
    const AvLibrary av(only_avutil);
    FAIL() << "loaded";
  } catch (const RenderError& error) {
    EXPECT_EQ(error.message, "video output needs " + codec + " and " + format +
                                 ": sudo apt install libavcodec" +
                                 std::to_string(LIBAVCODEC_VERSION_MAJOR) +
                                 " libavformat" +
                                 std::to_string(LIBAVFORMAT_VERSION_MAJOR));
  }
  // All three are asked for, although the second already fails; stopping there would leave
  // libavformat out of the message.
  EXPECT_EQ(asked.size(), 3u);
}

// The loader's words when the address space is full (seen under a limit),
// against those of other failures.
TEST(AvLibraryTest, TheLoadersOutOfMemoryWordsAreKnown) {
  // The wording varies: the first text does not mention memory at all, and others differ in
  // capitals or in what follows. An empty reason is not a shortage.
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
  // The folder's name contains an escape character, which could steer a terminal if printed raw.
  // The message must show it as the four characters \x1b.
  const fs::path lib = dir.path() / "lib\x1b[2J";
  fs::create_directory(lib);
  const std::string file =
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
  // These 13 bytes are less than an ELF header, which is why the loader says that the file is too
  // short.
  std::ofstream(lib / file) << "not a library";
  // The loader searches LD_LIBRARY_PATH before the system's folders, so the broken file is found
  // ahead of an installed one. The cd keeps the output and both logs inside the test's folder.
  const std::string command =
      "cd '" + dir.path().string() + "' && LD_LIBRARY_PATH='" + lib.string() +
      "' '" + program.string() + "' --to 1 show.mp4 > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  // system returns a wait status, and the exit code can be read from it only if the shell ended
  // normally.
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
