#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/folder_source.h"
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

// A descriptor that reads `text` and then fails with EIO, as a disk with a
// bad sector would: this process's own memory, read from just before a page
// that cannot be brought in (a file mapped past its end).
class FailingRead {
 public:
  FailingRead(const TempDir& dir, const std::string& text)
      : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    dir.Write("PAGE", std::string(page_ - text.size(), 'x') + text);
    const int file = open((dir.path() / "PAGE").c_str(), O_RDONLY);
    map_ = mmap(nullptr, 2 * page_, PROT_READ, MAP_SHARED, file, 0);
    close(file);
    fd_ = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (map_ == MAP_FAILED || fd_ < 0) return;
    const auto at = reinterpret_cast<std::uintptr_t>(map_) + page_;
    lseek(fd_, static_cast<off_t>(at - text.size()), SEEK_SET);
  }
  FailingRead(const FailingRead&) = delete;
  FailingRead& operator=(const FailingRead&) = delete;
  ~FailingRead() {
    if (fd_ >= 0) close(fd_);
    if (map_ != MAP_FAILED) munmap(map_, 2 * page_);
  }

  bool ready() const { return fd_ >= 0 && map_ != MAP_FAILED; }
  // The descriptor, for a DescriptorReader to take.
  int Take() { return std::exchange(fd_, -1); }

 private:
  std::size_t page_;
  void* map_ = MAP_FAILED;
  int fd_ = -1;
};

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
  const FolderSource files(dir.path());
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
  const FolderSource files(dir.path(), [&calls] { ++calls; });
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
  const FolderSource files(dir.path(), [&calls] {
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
  const FolderSource files(dir.path());
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open("MANY.TXT", &error);
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> lines = Lines(*file, 255);
  ASSERT_EQ(lines.size(), 30000u);
  EXPECT_EQ(lines[12345], "12345");
  EXPECT_EQ(lines.back(), "29999");
}

TEST(DosFileTest, AReadErrorEndsTheTextAndIsToldFromItsEnd) {
  TempDir dir;
  FailingRead failing(dir, "one\r\ntwo\r\nthr");
  if (!failing.ready()) GTEST_SKIP() << "no /proc/self/mem";
  DosFile file("LETTER.TXT", std::make_unique<DescriptorReader>(failing.Take()),
               {});
  TextReader reader(file);
  EXPECT_EQ(reader.ReadLine(80), "one");
  EXPECT_EQ(reader.ReadLine(80), "two");
  EXPECT_EQ(file.read_error(), 0);
  EXPECT_EQ(reader.ReadLine(80), "thr");  // cut short by the error
  EXPECT_EQ(file.read_error(), EIO);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(file.ReadByte(), -1);

  DosFile at_end("LETTER.TXT",
                 std::make_unique<DescriptorReader>(
                     open((dir.path() / "PAGE").c_str(), O_RDONLY)),
                 {});
  while (at_end.ReadByte() >= 0) {
  }
  EXPECT_EQ(at_end.read_error(), 0);
}

// A picture that cannot be read whole ends the show with 100 either way; the
// report tells a short file from a failed read.
TEST(DosFileTest, AFailedBlockReadHaltsWithItsReason) {
  TempDir dir;
  FailingRead failing(dir, std::string(100, 'p'));
  if (!failing.ready()) GTEST_SKIP() << "no /proc/self/mem";
  dir.Write("SHORT.IMG", std::string(100, 'p'));
  testing::TestMachine machine(dir.path());
  int error = 0;
  const std::pair<std::unique_ptr<DosFile>, std::string> cases[] = {
      {std::make_unique<DosFile>(
           "TREEPIC.IMG", std::make_unique<DescriptorReader>(failing.Take()),
           DosFile::ReadCheck{}),
       "Runtime error 100: TREEPIC.IMG: read error (Input/output error)"},
      {machine.platform->files().Open("SHORT.IMG", &error),
       "Runtime error 100: SHORT.IMG: read past end of file"},
  };
  for (const auto& [file, report] : cases) {
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> bytes(768);
    try {
      machine.platform->ReadOrHalt(*file, bytes);
      ADD_FAILURE() << "no halt for " << report;
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.code, 100);
      EXPECT_EQ(halt.message, report);
    }
  }
}

}  // namespace
}  // namespace yule
