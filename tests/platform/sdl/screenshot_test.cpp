#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "frame/frame_image.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

TEST(ScreenshotTest, NamesTheFirstFreeNumber) {
  TempDir dir;
  EXPECT_EQ(NextScreenshotPath(dir.path()), dir.path() / "yule-000.png");
  dir.Write("yule-000.png", "x");
  dir.Write("yule-002.png", "x");
  EXPECT_EQ(NextScreenshotPath(dir.path()), dir.path() / "yule-001.png");
  dir.Write("yule-001.png", "x");
  EXPECT_EQ(NextScreenshotPath(dir.path()), dir.path() / "yule-003.png");
}

TEST(ScreenshotTest, ADanglingLinkIsNoFreeName) {
  TempDir dir;
  std::filesystem::create_symlink(dir.path() / "nowhere",
                                  dir.path() / "yule-000.png");
  EXPECT_EQ(NextScreenshotPath(dir.path()), dir.path() / "yule-001.png");
}

TEST(ScreenshotTest, WritesEveryPixelAsAFiveBySixBlockOfItsIndex) {
  TempDir dir;
  Page pixels{};
  PaletteTable dac{};
  for (int i = 0; i < kPageSize; ++i) {
    pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  }
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  dac[3 * 250] = 0xFF;  // only the low six bits count
  const std::filesystem::path path = dir.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(path, pixels, dac, &error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 1600u);
  EXPECT_EQ(image.height, 1200u);
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  EXPECT_EQ(image.colormap_entries, 256u);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<std::uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0,
                                    colours.data()));
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const std::uint8_t index = indices[y * 1600 + x];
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
  std::string error;
  EXPECT_FALSE(
      SaveScreenshot("/nonexistent-folder/yule-000.png", pixels, dac, &error));
  EXPECT_NE(error.find("yule-000.png"), std::string::npos);
}

}  // namespace
}  // namespace yule
