#include "frame/frame_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace yule {
namespace {

TEST(FrameColoursTest, DacComponentsAreMaskedAndExpanded) {
  PaletteTable dac{};
  dac[0] = 63;
  dac[1] = 0;
  dac[2] = 32;
  dac[3] = 0xC1;  // high bits ignored: 1
  std::uint32_t argb[256];
  DacToArgb(dac, argb);
  EXPECT_EQ(argb[0], 0xFFFF0082u);
  EXPECT_EQ(argb[1], 0xFF040000u);
  EXPECT_EQ(argb[2], 0xFF000000u);

  Page pixels{};
  pixels[0] = 1;
  pixels[1] = 2;
  pixels[kPageSize - 1] = 0;
  pixels[kScreenWidth] = 1;
  std::vector<std::uint32_t> out(kScreenHeight * 400, 7);
  PageToArgb(pixels, argb, out.data(), 400 * 4);
  EXPECT_EQ(out[0], 0xFF040000u);
  EXPECT_EQ(out[1], 0xFF000000u);
  EXPECT_EQ(out[400], 0xFF040000u);  // row 1 starts a pitch further on
  EXPECT_EQ(out[199 * 400 + 319], 0xFFFF0082u);
  EXPECT_EQ(out[320], 7u);  // the pitch's padding is left alone
}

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

}  // namespace
}  // namespace yule
