#include "frame/frame_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace yule {
namespace {

TEST(FrameColoursTest, ThePaletteExpandsEveryComponent) {
  PaletteTable dac{};
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i);
  const RgbPalette rgb = ExpandPalette(dac);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 4);
  EXPECT_EQ(rgb[32], 130);
  EXPECT_EQ(rgb[63], 255);
  EXPECT_EQ(rgb[64], 0);  // 64 masks to 0
  EXPECT_EQ(rgb[767], 255);
}

TEST(ScalePageTest, EveryPixelBecomesAWholeBlock) {
  Page pixels{};
  pixels[0] = 5;
  pixels[kScreenWidth + 319] = 9;
  pixels[kPageSize - 1] = 3;
  const int width = kScreenWidth * 2;
  std::vector<std::uint8_t> out(kPageSize * 2 * 3, 7);
  ASSERT_TRUE(ScalePage(pixels, 2, 3, out));
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(out[row * width], 5);
    EXPECT_EQ(out[row * width + 1], 5);
    EXPECT_EQ(out[row * width + 2], 0);
    EXPECT_EQ(out[(3 + row) * width + width - 2], 9);
    EXPECT_EQ(out[(3 + row) * width + width - 1], 9);
    EXPECT_EQ(out[(597 + row) * width + width - 1], 3);
  }
  EXPECT_EQ(out[3 * width], 0);
  EXPECT_EQ(out[6 * width + width - 1], 0);
}

TEST(ScalePageTest, AWrongBufferSizeWritesNothing) {
  Page pixels{};
  pixels.fill(1);
  std::vector<std::uint8_t> small(kPageSize * 4 - 1, 7);
  EXPECT_FALSE(ScalePage(pixels, 2, 2, small));
  EXPECT_EQ(small.front(), 7);
  std::vector<std::uint8_t> none;
  EXPECT_FALSE(ScalePage(pixels, 0, 1, none));
}

TEST(OutputSizeTest, RowsRepeatByNearestToFillFourByThree) {
  const OutputSize two(2);
  EXPECT_EQ(two.width(), 640);
  EXPECT_EQ(two.height(), 480);
  // 2.4 output rows a source row: 3, 2, 3, 2, 2, then the pattern again.
  const int expected[] = {0, 3, 5, 8, 10, 12, 15};
  for (int y = 0; y < 7; ++y) EXPECT_EQ(two.FirstRow(y), expected[y]) << y;
  EXPECT_EQ(two.FirstRow(200), 480);
  for (int scale = 1; scale <= 3; ++scale) {
    const OutputSize size(scale);
    for (int r = 0; r < size.height(); ++r) {
      const int y = size.SourceRow(r);
      ASSERT_LE(size.FirstRow(y), r) << scale << " " << r;
      ASSERT_LT(r, size.FirstRow(y + 1)) << scale << " " << r;
    }
  }
}

TEST(OutputSizeTest, ScaleToRgbGivesEachOutputPixelItsSourceColour) {
  Page pixels{};
  RgbPalette palette{};
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    return (seed = seed * 1103515245u + 12345u) >> 16;
  };
  for (std::uint8_t& pixel : pixels) pixel = static_cast<std::uint8_t>(next());
  for (std::uint8_t& level : palette) level = static_cast<std::uint8_t>(next());
  for (const int scale : {1, 2, 3}) {
    const OutputSize size(scale);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.width()) *
                                  size.height() * 3);
    ASSERT_TRUE(ScaleToRgb(pixels, palette, size, rgb));
    int wrong = 0;
    for (int r = 0; r < size.height(); ++r) {
      for (int x = 0; x < size.width(); ++x) {
        const int index = pixels[size.SourceRow(r) * 320 + x / scale];
        wrong += std::memcmp(&rgb[(r * size.width() + x) * 3],
                             &palette[index * 3], 3) != 0;
      }
    }
    EXPECT_EQ(wrong, 0) << scale;
  }
}

TEST(OutputSizeTest, ScaleToRgbFillsEveryPixelOfTheOutput) {
  Page pixels{};
  pixels[0] = 1;
  pixels[kPageSize - 1] = 2;
  RgbPalette palette{};
  palette[3] = 10;
  palette[4] = 20;
  palette[5] = 30;
  palette[6] = 255;
  const OutputSize size(2);
  std::vector<std::uint8_t> rgb(640 * 480 * 3, 7);
  ASSERT_TRUE(ScaleToRgb(pixels, palette, size, rgb));
  const auto at = [&](int x, int y) { return &rgb[(y * 640 + x) * 3]; };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(at(x, y)[0], 10);
      EXPECT_EQ(at(x, y)[2], 30);
    }
    EXPECT_EQ(at(2, y)[0], 0);
  }
  EXPECT_EQ(at(0, 3)[0], 0);
  EXPECT_EQ(at(639, 479)[0], 255);
  EXPECT_EQ(at(638, 478)[0], 255);
  EXPECT_EQ(at(639, 477)[0], 0);  // source row 199 fills rows 478 and 479
  std::vector<std::uint8_t> short_rgb(640 * 480 * 3 - 1, 7);
  EXPECT_FALSE(ScaleToRgb(pixels, palette, size, short_rgb));
  EXPECT_EQ(short_rgb.front(), 7);
}

}  // namespace
}  // namespace yule
