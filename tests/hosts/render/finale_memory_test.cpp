// A closing text far larger than the screen, rendered under a real limit on
// the address space: the render takes no more memory for it than for a
// short one, and prints and shows the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/render/decoders.h"
#include "support/memory_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

constexpr rlim_t kLimitKib = 64 << 10;
constexpr std::size_t kLongText = std::size_t{50} << 20;

// The closing text's last screen and more, with the line-drawing bytes that
// print as three bytes of UTF-8 each.
std::string Tail() {
  std::string tail;
  for (int i = 0; i < 30; ++i) {
    tail += "\xc9\xcd\xbb line " + std::to_string(i) + " of the tail\r\n";
  }
  return tail;
}

// The render of the end of a quick show, in a folder of the shipped files
// with `finale` as its closing text.
testing::LimitedEnd RenderEnd(const TempDir& dir, const std::string& finale) {
  dir.CopyAllData();
  dir.Write("FINALE.TXT", finale);
  const testing::LimitedProgram program{
      .program = fs::path(YULE_BINARY_DIR) / "yule-render",
      .args = {"--keys", "tree+1:Esc", "--from", "0.9", "frames/"},
      .dir = dir.path(),
      .environment = {"TMPDIR=" + dir.path().string()}};
  return testing::RunUnderLimit(program, kLimitKib);
}

TEST(FinaleMemoryTest, AFiftyMegabyteClosingTextFitsWhereAShortOneDoes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  std::string before;
  std::string printed_before;
  for (int i = 0; before.size() < kLongText; ++i) {
    const std::string line = "Frohe Weihnachten " + std::to_string(i);
    before += line + "\r\n";
    printed_before += line + "\n";
  }
  TempDir short_dir;
  const testing::LimitedEnd short_end = RenderEnd(short_dir, Tail());
  ASSERT_EQ(short_end.code, 0) << short_end.err;
  TempDir long_dir;
  const testing::LimitedEnd long_end = RenderEnd(long_dir, before + Tail());
  ASSERT_EQ(long_end.code, 0) << long_end.err;
  EXPECT_EQ(long_end.err, short_end.err);
  EXPECT_TRUE(long_end.out == printed_before + short_end.out);
  EXPECT_EQ(ReadFileBytes(long_dir.path() / "frames/finale.png"),
            ReadFileBytes(short_dir.path() / "frames/finale.png"));
}

}  // namespace
}  // namespace yule
