#include "platform/frame_image.h"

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

}  // namespace
}  // namespace yule
