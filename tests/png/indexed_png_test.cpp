/*
 * Writes palette pictures into a temporary folder and reads them back, comparing size, indices and
 * colours with what went in. The first tests drive WriteIndexedPng directly, covering the round
 * trip, repeatable bytes and two refusals that must name the file. The last drives WritePagePng,
 * which also enlarges a page and turns its DAC levels into 8-bit colours.
 */
#include "png/indexed_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <vector>

#include "hosts/render/decoders.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ReadIndexedPng;
using testing::TempDir;

// No two entries are alike, since red is the index itself, so a shifted or swapped entry shows up.
// Blue wraps at 256: entry 100 is 100, 155, 188 (700 - 512).
std::array<std::uint8_t, 768> RampPalette() {
  std::array<std::uint8_t, 768> palette{};
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<std::uint8_t>(i);
    palette[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    palette[3 * i + 2] = static_cast<std::uint8_t>(i * 7);
  }
  return palette;
}

TEST(IndexedPngTest, DecodesToTheSameIndicesAndPalette) {
  TempDir dir;
  const int width = 320;
  const int height = 200;
  std::vector<std::uint8_t> pixels(width * height);
  for (int i = 0; i < width * height; ++i) {
    // The cast keeps the low byte: pixel 321 gives 223 ^ 1 = 222. As 31 is odd, the first row
    // alone runs through all 256 indices, and the row number makes neighbouring rows differ.
    pixels[i] = static_cast<std::uint8_t>((i * 31) ^ (i / width));
  }
  const auto palette = RampPalette();
  std::string error;
  const auto path = dir.path() / "frame.png";
  ASSERT_TRUE(WriteIndexedPng(path, width, height, pixels, palette, &error))
      << error;
  const auto picture = ReadIndexedPng(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, width);
  EXPECT_EQ(picture->height, height);
  EXPECT_EQ(picture->bit_depth, 8);
  EXPECT_EQ(picture->colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(picture->pixels, pixels);
  EXPECT_EQ(picture->palette,
            std::vector<std::uint8_t>(palette.begin(), palette.end()));
}

TEST(IndexedPngTest, TheSameInputGivesTheSameBytes) {
  TempDir dir;
  std::vector<std::uint8_t> pixels(4 * 3, 9);
  pixels[5] = 200;
  const auto palette = RampPalette();
  ASSERT_TRUE(
      WriteIndexedPng(dir.path() / "a.png", 4, 3, pixels, palette, nullptr));
  ASSERT_TRUE(
      WriteIndexedPng(dir.path() / "b.png", 4, 3, pixels, palette, nullptr));
  EXPECT_EQ(testing::ReadFileBytes(dir.path() / "a.png"),
            testing::ReadFileBytes(dir.path() / "b.png"));
}

TEST(IndexedPngTest, RefusesAPixelCountThatDoesNotMatch) {
  TempDir dir;
  // One pixel short of the 4 x 3 = 12 the call claims. The refusal must come before a file exists
  // at the name.
  std::vector<std::uint8_t> pixels(11);
  std::string error;
  const auto path = dir.path() / "short.png";
  EXPECT_FALSE(WriteIndexedPng(path, 4, 3, pixels, RampPalette(), &error));
  EXPECT_NE(error.find("short.png"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IndexedPngTest, ReportsAFolderThatCannotBeWritten) {
  TempDir dir;
  std::vector<std::uint8_t> pixels(4);
  std::string error;
  EXPECT_FALSE(WriteIndexedPng(dir.path() / "missing" / "x.png", 2, 2, pixels,
                               RampPalette(), &error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST(IndexedPngTest, APageIsWrittenEnlargedInTheDacColours) {
  TempDir dir;
  Page pixels{};
  // Pixel 1 of the top row takes colour 2, whose three levels sit at 6, 7 and 8 in the table.
  pixels[1] = 2;
  PaletteTable dac{};
  dac[6] = 63;
  dac[7] = 32;
  dac[8] = 0x41;  // masked to 1
  std::string error;
  const auto path = dir.path() / "page.png";
  ASSERT_TRUE(WritePagePng(path, pixels, dac, 5, 6, &error)) << error;
  const auto picture = ReadIndexedPng(path);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, 1600);
  ASSERT_EQ(picture->height, 1200);
  EXPECT_EQ(picture->pixels[4], 0);
  EXPECT_EQ(picture->pixels[5], 2);
  // Enlarged 5 by 6, that pixel fills columns 5 to 9 of rows 0 to 5. This is its bottom right
  // corner; the next check is just below it.
  EXPECT_EQ(picture->pixels[5 * 1600 + 9], 2);
  EXPECT_EQ(picture->pixels[6 * 1600 + 5], 0);
  EXPECT_EQ(picture->palette[6], 255);
  // Level 32 of 63 becomes 130, where a plain shift by two bits would give 128 and leave 63 short
  // of 255.
  EXPECT_EQ(picture->palette[7], 130);
  EXPECT_EQ(picture->palette[8], 4);

  const auto plain = dir.path() / "plain.png";
  ASSERT_TRUE(WritePagePng(plain, pixels, dac, 1, 1, &error)) << error;
  const auto unscaled = ReadIndexedPng(plain);
  ASSERT_TRUE(unscaled.has_value());
  EXPECT_EQ(unscaled->width, 320);
  EXPECT_EQ(unscaled->pixels,
            std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
}

}  // namespace
}  // namespace yule
