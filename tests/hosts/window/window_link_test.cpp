/*
 * Posts frames to a WindowLink and takes them out again, to check that a take gives the newest
 * picture, with a change rectangle that covers the frames posted since the last take.
 */
#include "hosts/window/window_link.h"

#include <gtest/gtest.h>

#include <memory>

namespace yule {
namespace {

TEST(WindowLinkTest, ATakenFrameHoldsWhereTheFramesItReplacedChanged) {
  WindowLink link;
  auto picture = std::make_unique<Picture>();
  auto taken = std::make_unique<Page>();
  PaletteTable dac{};
  PixelRect change;
  std::int64_t refresh = 0;
  picture->pixels[0] = 1;
  picture->dac[3] = 63;
  link.PostFrame(Frame{1, 0, *picture, PixelRect{0, 0, 1, 1}, "tree"});
  picture->pixels[199 * kScreenWidth + 100] = 2;
  link.PostFrame(Frame{2, 0, *picture, PixelRect{100, 199, 101, 200}, "tree"});
  ASSERT_TRUE(link.TakeFrame(&taken, &dac, &change, &refresh));
  EXPECT_EQ(refresh, 2);
  EXPECT_TRUE(*taken == picture->pixels);
  EXPECT_TRUE(dac == picture->dac);
  // The smallest rectangle around both changes: the lesser x0 and y0 of the two, the greater x1
  // and y1.
  EXPECT_EQ(change, (PixelRect{0, 0, 101, 200}));
  // The next take starts from this one.
  link.PostFrame(Frame{3, 0, *picture, PixelRect{5, 5, 6, 6}, "tree"});
  ASSERT_TRUE(link.TakeFrame(&taken, &dac, &change, &refresh));
  EXPECT_EQ(change, (PixelRect{5, 5, 6, 6}));
  // Nothing was posted since the last take.
  EXPECT_FALSE(link.TakeFrame(&taken, &dac, &change, &refresh));
}

}  // namespace
}  // namespace yule
