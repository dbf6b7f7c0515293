#include "frame/yuv_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace yule {
namespace {

struct Planes {
  explicit Planes(OutputSize size)
      : y(size.width() * size.height()),
        cb(size.width() * size.height() / 4),
        cr(cb.size()),
        view{y.data(), cb.data(), cr.data(), size.width(), size.width() / 2} {}
  std::vector<std::uint8_t> y, cb, cr;
  Yuv420Planes view;
};

// Columns of red (1), green (2) and white (3) on black, one pixel each.
struct Stripes {
  Stripes() {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        (*page)[y * kScreenWidth + x] = static_cast<std::uint8_t>(x % 4);
      }
    }
    palette.fill(0);
    palette[3] = 255;                              // red
    palette[7] = 255;                              // green
    palette[9] = palette[10] = palette[11] = 255;  // white
  }
  std::unique_ptr<Page> page = std::make_unique<Page>();
  RgbPalette palette;
};

TEST(YuvImageTest, LumaIsEachPixelsOwnStudioLevel) {
  Stripes stripes;
  Planes planes{OutputSize(1)};
  ScaleToYuv420(*stripes.page, stripes.palette, OutputSize(1), planes.view);
  // Black, red, green and white in BT.601 studio range.
  const std::uint8_t expected[] = {16, 81, 145, 235};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(planes.y[x], expected[x % 4]) << x;
    EXPECT_EQ(planes.y[239 * 320 + x], expected[x % 4]) << x;
  }
}

TEST(YuvImageTest, ChromaIsTheMeanOfItsFourPixels) {
  Stripes stripes;
  // At 1x each sample covers a black and a red column, then green and white.
  Planes one{OutputSize(1)};
  ScaleToYuv420(*stripes.page, stripes.palette, OutputSize(1), one.view);
  EXPECT_EQ(one.cb[0], 109);  // (128 + 90.203) / 2
  EXPECT_EQ(one.cr[0], 184);  // (128 + 240) / 2
  EXPECT_EQ(one.cb[1], 91);   // (53.797 + 128) / 2
  EXPECT_EQ(one.cr[1], 81);   // (34.214 + 128) / 2
  // At 2x each sample lies inside one pixel: the stripes keep their colours.
  Planes two{OutputSize(2)};
  ScaleToYuv420(*stripes.page, stripes.palette, OutputSize(2), two.view);
  const std::uint8_t cb[] = {128, 90, 54, 128};
  const std::uint8_t cr[] = {128, 240, 34, 128};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(two.cb[x], cb[x % 4]) << x;
    EXPECT_EQ(two.cr[x], cr[x % 4]) << x;
    EXPECT_EQ(two.cr[239 * 320 + x], cr[x % 4]) << x;
  }
}

}  // namespace
}  // namespace yule
