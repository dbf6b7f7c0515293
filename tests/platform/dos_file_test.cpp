#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/halt.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Writes `bytes` at `offset` of a file of `size` bytes that is otherwise a
// hole.
void WriteSparse(const fs::path& path, off_t size, off_t offset,
                 const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset),
            static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// Lines of a DOS text with the same rules as the show's readers.
std::vector<std::string> Lines(DosFile& file, std::size_t keep) {
  TextReader reader(file);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine(keep));
  return lines;
}

TEST(DosFileTest, OnlyRegularFilesOpen) {
  TempDir dir;
  dir.Write("PLAIN.TXT", "a\r\n");
  ASSERT_EQ(mkfifo((dir.path() / "FIFO.TXT").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "DIR.TXT");
  fs::create_symlink("/dev/zero", dir.path() / "ZERO.TXT");
  fs::create_symlink("PLAIN.TXT", dir.path() / "LINK.TXT");
  fs::create_symlink("NOWHERE.TXT", dir.path() / "DANGLING.TXT");
  fs::create_symlink("LOOP.TXT", dir.path() / "LOOP.TXT");
  const std::pair<const char*, int> cases[] = {
      {"PLAIN.TXT", 0},
      {"LINK.TXT", 0},
      {"FIFO.TXT", kAccessDenied},
      {"DIR.TXT", kAccessDenied},
      {"ZERO.TXT", kAccessDenied},
      {"DANGLING.TXT", kFileNotFound},
      {"LOOP.TXT", kAccessDenied},
      {"MISSING.TXT", kFileNotFound},
  };
  const FileSystem files(dir.path());
  for (const auto& [name, error] : cases) {
    int got = -1;
    const std::unique_ptr<DosFile> file = files.Open(name, &got);
    EXPECT_EQ(got, error) << name;
    EXPECT_EQ(file != nullptr, error == 0) << name;
  }
}

TEST(DosFileTest, HolesOfASparseFileAreSkippedPastWhatIsKept) {
  TempDir dir;
  // 1 GB of zeros with two lines in the middle.
  constexpr off_t kSize = off_t{1} << 30;
  WriteSparse(dir.path() / "LETTER.TXT", kSize, kSize / 2, "\r\nab\r\ncd");
  int calls = 0;
  const FileSystem files(dir.path(), [&calls] { ++calls; });
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open("LETTER.TXT", &error);
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> lines = Lines(*file, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(3, '\0'), "ab",
                                             std::string("cd\0\0", 3)}));
  // A few blocks read, not 16384.
  EXPECT_LT(calls, 10);
}

TEST(DosFileTest, ALongReadStopsWhenTheCheckSaysSo) {
  TempDir dir;
  dir.Write("LONG.TXT", std::string(4 << 20, 'x'));
  int calls = 0;
  const FileSystem files(dir.path(), [&calls] {
    if (++calls == 5) throw HostStop{};
  });
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open("LONG.TXT", &error);
  ASSERT_NE(file, nullptr);
  EXPECT_THROW(Lines(*file, 10), HostStop);
  EXPECT_EQ(calls, 5);
}

TEST(DosFileTest, ReadsAcrossBlocks) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 30000; ++i) text += std::to_string(i) + "\r\n";
  dir.Write("MANY.TXT", text + "\x1a" + "after");
  const FileSystem files(dir.path());
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open("MANY.TXT", &error);
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> lines = Lines(*file, 255);
  ASSERT_EQ(lines.size(), 30000u);
  EXPECT_EQ(lines[12345], "12345");
  EXPECT_EQ(lines.back(), "29999");
}

}  // namespace
}  // namespace yule
