// yule-convert as a program of its own: under a real limit on memory, and
// under valgrind's memory checker.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct End {
  int code = -1;  // the exit code, or 128 + the signal that ended it
  std::string err;
};

// Runs the program with these arguments in `dir`, its output and errors
// going to files there, under an optional limit on its address space.
End RunProgram(const fs::path& dir, const std::vector<std::string>& args,
               std::optional<rlim_t> memory = std::nullopt) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) != 1 || dup2(err, 2) != 2)
      _exit(126);
    if (memory) {
      const rlimit limit{*memory, *memory};
      setrlimit(RLIMIT_AS, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  End end;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return end;
  end.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const Bytes err = testing::FileBytes(dir / "err.txt");
  end.err.assign(err.begin(), err.end());
  return end;
}

const std::string& Program() {
  static const std::string program = YULE_BINARY_DIR "/yule-convert";
  return program;
}

std::optional<std::string> Valgrind() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const fs::path path = fs::path(dir) / "valgrind";
    if (fs::exists(path)) return path.string();
  }
  return std::nullopt;
}

// An uncompressed 96x60 TGA, rows from the top.
Bytes Tga() {
  Bytes bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 96, 0, 60, 0, 24, 0x20};
  for (int i = 0; i < 96 * 60; ++i)
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i / 96 * 4),
                               static_cast<std::uint8_t>(i % 96 * 2)});
  return bytes;
}

// The decoder copies an uncompressed TGA's samples straight into the
// picture: cut short, nothing it leaves unwritten may reach the output.
// Whole, the conversion reads no byte it did not write either.
TEST(ConvertProcessTest, ATruncatedTgaUnderValgrindIsRefusedCleanly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "valgrind cannot run a program built with the sanitizers";
#endif
  const std::optional<std::string> valgrind = Valgrind();
  if (!valgrind) GTEST_SKIP() << "valgrind is not installed";
  testing::TempDir dir;
  const Bytes tga = Tga();
  dir.Write("whole.tga", tga);
  dir.Write("cut.tga", Bytes(tga.begin(), tga.begin() + tga.size() / 2));
  const std::vector<std::string> memcheck = {
      *valgrind, "--quiet", "--error-exitcode=99", "--track-origins=yes",
      Program(), "picture"};
  std::vector<std::string> args = memcheck;
  args.insert(args.end(), {"cut.tga", "CUT.IMG"});
  const End cut = RunProgram(dir.path(), args);
  EXPECT_EQ(cut.code, 65) << cut.err;
  EXPECT_EQ(cut.err,
            "yule-convert: cut.tga is damaged (truncated: the file ends "
            "early)\n");
  EXPECT_FALSE(fs::exists(dir.path() / "CUT.IMG"));
  args = memcheck;
  args.insert(args.end(), {"--no-dither", "whole.tga", "WHOLE.IMG"});
  const End whole = RunProgram(dir.path(), args);
  EXPECT_EQ(whole.code, 0) << whole.err;
  EXPECT_EQ(fs::file_size(dir.path() / "WHOLE.IMG"), 64768u);
}

Bytes Photo(bool jpeg) {
  const int w = 1600;
  const int h = 1200;
  Bytes rgb(static_cast<std::size_t>(3) * w * h);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
  return testing::EncodeRgb(w, h, rgb, jpeg);
}

// Under a limit on the address space raised step by step until the
// conversion succeeds, every run either succeeds or says that memory ran
// out, with exit 71: never that the picture is damaged, never a crash.
TEST(ConvertProcessTest, ARealMemoryLimitEndsInOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  testing::TempDir dir;
  dir.Write("photo.png", Photo(false));
  dir.Write("photo.jpg", Photo(true));
  for (const char* photo : {"photo.png", "photo.jpg"}) {
    int out_of_memory = 0;
    bool converted = false;
    for (rlim_t mib = 4; mib <= 400 && !converted; mib += 4) {
      const End end = RunProgram(
          dir.path(), {Program(), "picture", photo, "T.IMG"}, mib << 20);
      if (end.code == 127 || end.err.find("error while loading") == 0)
        continue;  // too little to start at all
      if (end.code == 0) {
        converted = true;
      } else {
        EXPECT_EQ(end.code, 71) << photo << " " << mib << ": " << end.err;
        EXPECT_EQ(end.err, "yule-convert: out of memory\n") << mib;
        ++out_of_memory;
      }
      std::vector<std::string> expected = {"T.IMG", "err.txt", "out.txt",
                                           "photo.jpg", "photo.png"};
      if (!converted) expected.erase(expected.begin());
      EXPECT_EQ(testing::Entries(dir.path()), expected) << mib;
    }
    EXPECT_TRUE(converted) << photo;
    EXPECT_GT(out_of_memory, 0) << photo;
    fs::remove(dir.path() / "T.IMG");
  }
}

// A damaged PNG whose data chunk claims a gigabyte is refused for what it
// is, within a limit far below that: nothing is set aside for the claim.
TEST(ConvertProcessTest, APngChunkLongerThanTheFileIsTruncatedNotOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  testing::TempDir dir;
  Bytes png = Photo(false);
  for (std::size_t at = 8; at + 8 < png.size(); ++at) {
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) != "IDAT")
      continue;
    png.resize(at + 64);
    png[at] = 0x3F;  // 1 GiB, and the file ends 56 bytes into it
    break;
  }
  dir.Write("claim.png", png);
  const End end =
      RunProgram(dir.path(), {Program(), "picture", "claim.png", "T.IMG"},
                 rlim_t{200} << 20);
  EXPECT_EQ(end.code, 65) << end.err;
  EXPECT_EQ(end.err,
            "yule-convert: claim.png is damaged (truncated: the file ends "
            "early)\n");
}

}  // namespace
}  // namespace yule
