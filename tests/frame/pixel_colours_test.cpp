#include "frame/pixel_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/types.h"

namespace yule {
namespace {

TEST(PixelColoursTest, DacComponentsAreMaskedAndExpanded) {
  PaletteTable dac{};
  dac[0] = 63;
  dac[1] = 0;
  dac[2] = 32;
  dac[3] = 0xC1;  // high bits ignored: 1
  const PixelColours argb = PaletteToPixels(dac, kArgbPixels);
  EXPECT_EQ(argb[0], 0xFFFF0082u);
  EXPECT_EQ(argb[1], 0xFF040000u);
  EXPECT_EQ(argb[2], 0xFF000000u);
}

// The canvas reads each pixel as the bytes R, G, B, A.
TEST(PixelColoursTest, CanvasPixelsAreRedGreenBlueAlphaInMemory) {
  PaletteTable dac{};
  dac[3] = 63;
  dac[4] = 32;
  dac[5] = 1;
  const PixelColours rgba = PaletteToPixels(dac, kRgbaBytes);
  std::uint8_t bytes[4];
  std::memcpy(bytes, &rgba[1], 4);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x82);
  EXPECT_EQ(bytes[2], 0x04);
  EXPECT_EQ(bytes[3], 0xFF);
}

TEST(PixelColoursTest, AShortPaletteLeavesTheOtherIndicesZero) {
  TextPalette palette{};
  palette.fill(42);
  const PixelColours pixels =
      PaletteToPixels(palette, PixelFormat{0, 8, 16, 0});
  EXPECT_EQ(pixels[15], 0xAAAAAAu);
  EXPECT_EQ(pixels[16], 0u);
  EXPECT_EQ(pixels[255], 0u);
}

}  // namespace
}  // namespace yule
