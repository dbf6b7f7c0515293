#include "frame/sharp_look.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/pixel_rect.h"

namespace yule {
namespace {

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

// What one target pixel shows along an axis: its first source pixel and
// the weights of those from there.
struct Shown {
  int first;
  std::vector<int> weights;

  bool operator==(const Shown&) const = default;
};

Shown ShownAt(const SharpLook::Taps& taps, int at) {
  const std::uint16_t* weights = taps.WeightsOf(at);
  return {taps.first[at], {weights, weights + taps.count[at]}};
}

struct TapCase {
  int source;
  int size;
  int at;
  Shown want;
};

// Each target pixel covers source / size pixels; a source pixel weighs the
// share of that it fills, in 256ths.
TEST(SharpLookTest, EachSourcePixelWeighsTheShareItCovers) {
  const TapCase cases[] = {
      // 3x: blocks of three.
      {320, 960, 0, {0, {256}}},
      {320, 960, 5, {1, {256}}},
      // 4.5x: an edge inside a pixel mixes the two sides, one on a pixel
      // boundary mixes nothing.
      {320, 1440, 3, {0, {256}}},
      {320, 1440, 4, {0, {128, 128}}},
      {320, 1440, 8, {1, {256}}},
      {320, 1440, 9, {2, {256}}},
      // 3.125x: an eighth of pixel 0, the rest pixel 1.
      {320, 1000, 3, {0, {32, 224}}},
      // The text screen at 320x240: 2.25 columns and 5/3 rows a pixel.
      {720, 320, 0, {0, {114, 114, 28}}},
      {720, 320, 1, {2, {85, 114, 57}}},
      {400, 240, 0, {0, {154, 102}}},
      {400, 240, 1, {1, {51, 154, 51}}},
      // ... and at 640x480: 1.125 columns, 5/6 of a row.
      {720, 640, 0, {0, {228, 28}}},
      {400, 480, 0, {0, {256}}},
      {400, 480, 5, {4, {256}}},
      {400, 480, 1, {0, {51, 205}}},
  };
  for (const TapCase& c : cases) {
    SharpLook look;
    look.Fit({c.source, c.source}, {c.size, c.size});
    ASSERT_EQ(look.columns().size(), c.size);
    EXPECT_EQ(ShownAt(look.columns(), c.at), c.want)
        << c.source << " to " << c.size << " at " << c.at;
  }
}

TEST(SharpLookTest, EnlargingMixesOnlyAtPixelEdges) {
  // 1440 wide from 4.5x: half the edges fall inside an output column.
  SharpLook look;
  look.Fit(kPage, {1440, 1080});
  int mixed = 0;
  for (int x = 0; x < 1440; ++x) mixed += look.columns().count[x] > 1;
  EXPECT_EQ(mixed, 160);
  // 1080 down from 5.4x: every row has pure lines, every edge at most one mix.
  std::vector<int> pure(kScreenHeight, 0);
  for (int y = 0; y < 1080; ++y) {
    if (look.rows().count[y] == 1) ++pure[look.rows().first[y]];
  }
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_GE(pure[y], 4) << y;
}

TEST(SharpLookTest, MixesEachByteByItsWeightRounded) {
  Page page{};
  page[1] = 1;
  const PixelColours colours = {0xFFFF0000u, 0xFF0000FFu};
  SharpLook look;
  Picture picture({1000, 750});
  look.Draw(PictureOf(page), colours, WholePicture(kPage), picture.target());
  EXPECT_EQ(picture.at(2, 0), 0xFFFF0000u);
  // An eighth red, seven eighths blue.
  EXPECT_EQ(picture.at(3, 0), 0xFF2000DFu);
  EXPECT_EQ(picture.at(5, 0), 0xFF0000FFu);
  // A quarter blue, three quarters red.
  EXPECT_EQ(picture.at(6, 0), 0xFFBF0040u);
  EXPECT_EQ(picture.at(7, 0), 0xFFFF0000u);
}

// Shrinking averages: a pixel one of four lit is a quarter of its light.
TEST(SharpLookTest, ShrinkingAveragesWhatEachPixelCovers) {
  Page page{};
  page[0] = 1;
  const PixelColours colours = {0xFF000000u, 0xFFFFFFFFu};
  SharpLook look;
  Picture picture({160, 100});
  look.Draw(PictureOf(page), colours, WholePicture(kPage), picture.target());
  EXPECT_EQ(picture.at(0, 0), 0xFF404040u);
  EXPECT_EQ(picture.at(1, 0), 0xFF000000u);
  EXPECT_EQ(picture.at(0, 1), 0xFF000000u);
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

// The 4:3 fits of windows of 960x720, 1920x1080, 320x240, 1001x751,
// 3840x2160, 256x192 and 100x75.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SharpLookSizeTest,
    ::testing::Values(PictureSize{960, 720}, PictureSize{1440, 1080},
                      PictureSize{320, 240}, PictureSize{1001, 750},
                      PictureSize{2880, 2160}, PictureSize{256, 192},
                      PictureSize{100, 75}));

}  // namespace
}  // namespace yule
