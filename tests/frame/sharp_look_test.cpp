#include "frame/sharp_look.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/pixel_rect.h"

namespace yule {
namespace {

using Tap = SharpLook::Tap;

constexpr PictureSize kPage{kScreenWidth, kScreenHeight};

struct Picture {
  explicit Picture(PictureSize size)
      : width(size.width),
        height(size.height),
        pixels(static_cast<std::size_t>(width) * height, 0xDEADBEEFu) {}

  PixelTarget target() { return {pixels.data(), width * 4, {width, height}}; }
  std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }

  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

PixelColours Colours() {
  PixelColours colours;
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 0x010307u;
  }
  return colours;
}

Page RandomPage(std::mt19937& random) {
  Page page;
  for (std::uint8_t& pixel : page) pixel = static_cast<std::uint8_t>(random());
  return page;
}

TEST(SharpLookTest, WholeFactorsNeedNoBlend) {
  SharpLook look;
  look.Fit(kPage, {960, 720});
  ASSERT_EQ(look.columns().size(), 960u);
  for (int x = 0; x < 960; ++x) {
    EXPECT_EQ(look.columns()[x], (Tap{static_cast<std::int16_t>(x / 3), 0}));
  }
}

TEST(SharpLookTest, ABlendOnlyAtPixelEdges) {
  // 1440 wide from 4x: each pixel 4.5 columns; an edge falls inside one or
  // two output columns, which mix the pixels on either side.
  SharpLook look;
  look.Fit(kPage, {1440, 1080});
  const std::vector<Tap>& columns = look.columns();
  ASSERT_EQ(columns.size(), 1440u);
  EXPECT_EQ(columns[3], (Tap{0, 0}));
  EXPECT_EQ(columns[4], (Tap{0, 128}));
  EXPECT_EQ(columns[5], (Tap{1, 0}));
  EXPECT_EQ(columns[8], (Tap{1, 14}));
  EXPECT_EQ(columns[9], (Tap{1, 241}));
  EXPECT_EQ(columns[10], (Tap{2, 0}));
  EXPECT_EQ(columns[1439], (Tap{319, 0}));
  int blended = 0;
  for (const Tap& tap : columns) blended += tap.weight != 0 ? 1 : 0;
  EXPECT_EQ(blended, 319 * 3 / 2);
  // 1080 down from 5x: every row has pure lines, every edge at most one mix.
  std::vector<int> pure(kScreenHeight, 0);
  for (const Tap& tap : look.rows()) {
    if (tap.weight == 0) ++pure[tap.first];
  }
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_GE(pure[y], 4) << y;
}

TEST(SharpLookTest, BlendsEachByteByItsWeight) {
  Page page{};
  page[1] = 1;
  const PixelColours colours = {0xFFFF0000u, 0xFF0000FFu};
  SharpLook look;
  Picture picture({1440, 1080});
  look.Draw(PictureOf(page), colours, WholePicture(kPage), picture.target());
  EXPECT_EQ(picture.at(3, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.at(4, 0), 0xFF7F007Fu);
  EXPECT_EQ(picture.at(5, 0), 0xFF0000FFu);
  EXPECT_EQ(picture.at(7, 0), 0xFF0000FFu);
  EXPECT_EQ(picture.at(8, 0), 0xFF0D00F1u);
  EXPECT_EQ(picture.at(10, 0), 0xFFFF0000u);
}

struct DrawSizeCase {
  PictureSize source;
  PictureSize shown;
  PictureSize want;
};

// The whole factors of the window's fits: the picture drawn at them is what
// a renderer stretches linearly the rest of the way.
TEST(SharpLookTest, DrawsAtTheLargestWholeFactorsThatFit) {
  const DrawSizeCase cases[] = {
      // The starting window: 3x across, 3.6x down (each pixel 1.2 tall).
      {kPage, {960, 720}, {960, 600}},
      {kPage, {320, 240}, {320, 200}},
      {kPage, {1600, 1200}, {1600, 1200}},
      {kPage, {1440, 1080}, {1280, 1000}},
      {kPage, {800, 600}, {640, 600}},
      // Very large: the enlargement stops at 8, the fit does the rest.
      {kPage, {3840, 2880}, {2560, 1600}},
      {kPage, {1, 1}, {320, 200}},
      {{kTextScreenWidth, kTextScreenHeight}, {960, 720}, {720, 400}},
      {{kTextScreenWidth, kTextScreenHeight}, {1600, 1200}, {1440, 1200}},
  };
  const SharpLook look;
  for (const DrawSizeCase& c : cases) {
    const PictureSize got = look.DrawSize(c.source, c.shown);
    EXPECT_EQ(got, c.want) << c.shown.width << "x" << c.shown.height;
  }
}

// At its whole factors the look is blocks of one colour, and rows of a
// longer pitch keep their padding.
TEST(SharpLookTest, AtWholeFactorsEveryPixelIsABlock) {
  Page page{};
  page[0] = 1;
  page[1] = 2;
  page[kScreenWidth] = 1;
  page[kPageSize - 1] = 3;
  const PixelColours colours = {10, 11, 12, 13};
  const int width = kScreenWidth * 4;
  const int pitch = width + 8;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * 600, 7);
  SharpLook look;
  const PixelRect drawn =
      look.Draw(PictureOf(page), colours, WholePicture(kPage),
                PixelTarget{out.data(), pitch * 4, {width, 600}});
  EXPECT_EQ(drawn, (PixelRect{0, 0, width, 600}));
  const auto at = [&](int x, int y) { return out[y * pitch + x]; };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(at(x, y), 11u);
      EXPECT_EQ(at(4 + x, y), 12u);
      EXPECT_EQ(at(8 + x, y), 10u);
      EXPECT_EQ(at(x, 3 + y), 11u);
      EXPECT_EQ(at(width - 1 - x, 597 + y), 13u);
    }
  }
  EXPECT_EQ(at(0, 6), 10u);
  EXPECT_EQ(at(width, 0), 7u);
  EXPECT_EQ(at(pitch - 1, 599), 7u);
}

}  // namespace

// A target size, named in test listings instead of dumping its bytes.
void PrintTo(const PictureSize& size, std::ostream* os) {
  *os << size.width << "x" << size.height;
}

namespace {

class SharpLookSizeTest : public ::testing::TestWithParam<PictureSize> {};

TEST_P(SharpLookSizeTest, DrawingTheChangeEqualsDrawingAll) {
  const PictureSize size = GetParam();
  std::mt19937 random(size.width);
  const PixelColours colours = Colours();
  const PixelRect all = WholePicture(kPage);
  for (int trial = 0; trial < 20; ++trial) {
    const Page before = RandomPage(random);
    Page after = before;
    const int x = static_cast<int>(random() % kScreenWidth);
    const int y = static_cast<int>(random() % kScreenHeight);
    const int w = 1 + static_cast<int>(random() % 8);
    const int h = 1 + static_cast<int>(random() % 8);
    for (int row = y; row < std::min(y + h, kScreenHeight); ++row) {
      for (int col = x; col < std::min(x + w, kScreenWidth); ++col) {
        after[row * kScreenWidth + col] ^= 0x55;
      }
    }
    SharpLook look;
    Picture step(size);
    Picture whole(size);
    look.Draw(PictureOf(before), colours, all, step.target());
    const PixelRect change = ChangedRect(before, after);
    ASSERT_FALSE(change.empty());
    look.Draw(PictureOf(after), colours, change, step.target());
    look.Draw(PictureOf(after), colours, all, whole.target());
    ASSERT_EQ(step.pixels, whole.pixels) << "trial " << trial;
  }
}

TEST_P(SharpLookSizeTest, OnePixelRedrawsItsBlockAndEdges) {
  const PictureSize size = GetParam();
  SharpLook look;
  Picture picture(size);
  const Page page{};
  const PixelRect drawn = look.Draw(PictureOf(page), Colours(),
                                    {100, 50, 101, 51}, picture.target());
  const double across = static_cast<double>(size.width) / kScreenWidth;
  const double down = static_cast<double>(size.height) / kScreenHeight;
  EXPECT_GE(drawn.x1 - drawn.x0, static_cast<int>(across));
  EXPECT_LE(drawn.x1 - drawn.x0, static_cast<int>(across) + 3);
  EXPECT_GE(drawn.y1 - drawn.y0, static_cast<int>(down));
  EXPECT_LE(drawn.y1 - drawn.y0, static_cast<int>(down) + 3);
  // Nothing outside the rectangle drawn was touched.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool inside =
          x >= drawn.x0 && x < drawn.x1 && y >= drawn.y0 && y < drawn.y1;
      if (!inside) {
        ASSERT_EQ(picture.at(x, y), 0xDEADBEEFu) << x << "," << y;
      }
    }
  }
}

// The 4:3 fits of windows of 960x720, 1920x1080, 320x240, 1001x751 and
// 3840x2160.
INSTANTIATE_TEST_SUITE_P(Sizes, SharpLookSizeTest,
                         ::testing::Values(PictureSize{960, 720},
                                           PictureSize{1440, 1080},
                                           PictureSize{320, 240},
                                           PictureSize{1001, 750},
                                           PictureSize{2880, 2160}));

}  // namespace
}  // namespace yule
