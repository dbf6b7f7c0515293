/*
 * Saves pages with SaveNextScreenshot into temporary folders and checks the name it picks, the
 * picture it writes and the error it reports. The naming tests first fill the folder with files,
 * links and a FIFO; the picture test reads the PNG back through libpng and compares it with the
 * page and palette. The failure tests expect no path back, but a message with the file's path and
 * the system's reason.
 */
#include "hosts/window/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_image.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing one fails the comparisons in
// the tests.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScreenshotTest, TakesTheFirstFreeNumber) {
  TempDir dir;
  const Page pixels{};
  const PaletteTable dac{};
  std::string error;
  dir.Write("yule-000.png", "x");
  dir.Write("yule-002.png", "x");
  EXPECT_EQ(SaveNextScreenshot(dir.path(), pixels, dac, &error),
            dir.path() / "yule-001.png");
  EXPECT_EQ(SaveNextScreenshot(dir.path(), pixels, dac, &error),
            dir.path() / "yule-003.png");
  EXPECT_EQ(Contents(dir.path() / "yule-000.png"), "x");
  EXPECT_EQ(Contents(dir.path() / "yule-002.png"), "x");
}

// Whatever has a name already keeps it: a link to nowhere is not followed
// to create its target, a FIFO is not written into (nothing would read it).
TEST(ScreenshotTest, NothingThatHasTheNameIsTouched) {
  TempDir dir;
  // fs::exists follows links and says false for this one, so a search for a free name by that call
  // would wrongly choose 000.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "yule-000.png");
  dir.Write("mine.png", "mine");
  fs::create_symlink(dir.path() / "mine.png", dir.path() / "yule-001.png");
  // Opening a FIFO for writing normally blocks until a reader comes, so a save that tried it could
  // hang the test.
  ASSERT_EQ(mkfifo((dir.path() / "yule-002.png").c_str(), 0600), 0);
  const Page pixels{};
  const PaletteTable dac{};
  std::string error;
  EXPECT_EQ(SaveNextScreenshot(dir.path(), pixels, dac, &error),
            dir.path() / "yule-003.png");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(Contents(dir.path() / "mine.png"), "mine");
  EXPECT_TRUE(fs::is_fifo(dir.path() / "yule-002.png"));
}

TEST(ScreenshotTest, WritesEveryPixelAsAFiveBySixBlockOfItsIndex) {
  TempDir dir;
  Page pixels{};
  PaletteTable dac{};
  // Modulo 251, neighbours differ by 7 across and by 7 * 320 % 251 = 232 down, so a shifted block
  // shows up as wrong colours.
  for (int i = 0; i < kPageSize; ++i) {
    pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  }
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  dac[3 * 250] = 0xFF;  // only the low six bits count
  std::string error;
  const std::optional<fs::path> saved =
      SaveNextScreenshot(dir.path(), pixels, dac, &error);
  ASSERT_TRUE(saved.has_value()) << error;
  const fs::path path = *saved;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 1600u);
  EXPECT_EQ(image.height, 1200u);
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  EXPECT_EQ(image.colormap_entries, 256u);
  // Set between the two libpng calls, this asks for one index byte per pixel and three bytes per
  // colour; the checks of the file's own format must come before it.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<std::uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0,
                                    colours.data()));
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const std::uint8_t index = indices[y * 1600 + x];
      // Output x = 7, y = 13 comes from column 7 / 5 = 1 and row 13 / 6 = 2, page offset 641.
      const std::uint8_t want = pixels[(y / 6) * kScreenWidth + x / 5];
      // The reader may reorder the colour map: compare colours.
      for (int c = 0; c < 3; ++c) {
        if (colours[3 * index + c] != ExpandComponent(dac[3 * want + c])) {
          ++wrong;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ScreenshotTest, AFolderThatCannotBeWrittenIsReported) {
  Page pixels{};
  PaletteTable dac{};
  TempDir dir;
  std::string error;
  EXPECT_FALSE(SaveNextScreenshot(dir.path() / "missing", pixels, dac, &error));
  EXPECT_EQ(error, (dir.path() / "missing" / "yule-000.png").string() +
                       ": No such file or directory");
}

// As on a full disk: the system's reason, and no half-written picture.
TEST(ScreenshotTest, AWriteThatFailsSaysWhy) {
  Page pixels{};
  // A flat page could compress to less than the limit of 4096 bytes, and the save would then
  // succeed.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  }
  const PaletteTable dac{};
  TempDir dir;
  std::string error;
  {
    const testing::FileSizeLimit limit(4096);
    EXPECT_FALSE(SaveNextScreenshot(dir.path(), pixels, dac, &error));
  }
  EXPECT_EQ(error, (dir.path() / "yule-000.png").string() + ": File too large");
  EXPECT_FALSE(fs::exists(dir.path() / "yule-000.png"));
}

}  // namespace
}  // namespace yule
