/*
 * Checks SharpScaler, which enlarges a page by giving each output column and row a Tap: a source
 * pixel and the weight, in 256ths, of the next pixel mixed into it. The first tests read taps and
 * a few blended pixels directly. The layout tests run at several window sizes and check that
 * redrawing only a changed rectangle equals drawing everything, and that nothing outside the
 * returned rectangle is written. The last test tells software OpenGL renderers by name.
 */
#include "hosts/window/sharp_scaler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "hosts/window/software_gl.h"

namespace yule {
namespace {

using Tap = SharpScaler::Tap;

// An output buffer of the view's size; the layout's x and y are not used. The tests draw opaque
// colours, so the fill value, with its top byte 0xDE, marks pixels not drawn. Declare width before
// pixels, whose size is computed from it.
struct Picture {
  explicit Picture(const ViewLayout& layout)
      : width(layout.width),
        height(layout.height),
        pixels(static_cast<std::size_t>(width) * height, 0xDEADBEEFu) {}

  void* data() { return pixels.data(); }
  int pitch() const { return width * 4; }
  std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }

  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

// Each index gets its own colour: the odd factor keeps the low 24 bits distinct, and the carry out
// of them from 254 on vanishes in the 0xFF byte.
void Colours(std::uint32_t (&colours)[256]) {
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 0x010307u;
  }
}

Page RandomPage(std::mt19937& random) {
  Page page;
  for (std::uint8_t& pixel : page) pixel = static_cast<std::uint8_t>(random());
  return page;
}

TEST(SharpScalerTest, WholeFactorsNeedNoBlend) {
  const SharpScaler scaler(ViewLayout::Fit(960, 720));
  ASSERT_EQ(scaler.width(), 960);
  for (int x = 0; x < 960; ++x) {
    EXPECT_EQ(scaler.columns()[x], (Tap{static_cast<std::int16_t>(x / 3), 0}));
  }
}

TEST(SharpScalerTest, ABlendOnlyAtPixelEdges) {
  // 1440 wide from 4x: each pixel 4.5 columns; an edge falls inside one or
  // two output columns, which mix the pixels on either side.
  const SharpScaler scaler(ViewLayout::Fit(1920, 1080));
  const std::vector<Tap>& columns = scaler.columns();
  ASSERT_EQ(columns.size(), 1440u);
  EXPECT_EQ(columns[3], (Tap{0, 0}));
  // In the page enlarged four times, the centre of column 4 lies at 4.5 * 8 / 9 - 0.5 = 3.5,
  // halfway between enlarged columns 3 (pixel 0) and 4 (pixel 1), hence weight 128.
  EXPECT_EQ(columns[4], (Tap{0, 128}));
  EXPECT_EQ(columns[5], (Tap{1, 0}));
  // Columns 8 and 9 land on 7.06 and 7.94, between enlarged columns 7 (pixel 1) and 8 (pixel 2):
  // weights 14 and 241, rounded down.
  EXPECT_EQ(columns[8], (Tap{1, 14}));
  EXPECT_EQ(columns[9], (Tap{1, 241}));
  EXPECT_EQ(columns[10], (Tap{2, 0}));
  EXPECT_EQ(columns[1439], (Tap{319, 0}));
  int blended = 0;
  for (const Tap& tap : columns) blended += tap.weight != 0 ? 1 : 0;
  // Edges lie 4.5 columns apart: the 160 odd ones fall inside a column and mix one, the 159 even
  // ones mix two, so 160 + 318 = 478.
  EXPECT_EQ(blended, 319 * 3 / 2);
  // 1080 down from 5x: every row has pure lines, every edge at most one mix.
  std::vector<int> pure(kScreenHeight, 0);
  for (const Tap& tap : scaler.rows()) {
    if (tap.weight == 0) ++pure[tap.first];
  }
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_GE(pure[y], 4) << y;
}

TEST(SharpScalerTest, BlendsEachByteByItsWeight) {
  Page page{};
  page[1] = 1;
  std::uint32_t colours[256] = {0xFFFF0000u, 0xFF0000FFu};
  SharpScaler scaler(ViewLayout::Fit(1920, 1080));
  Picture picture(ViewLayout::Fit(1920, 1080));
  scaler.Draw(page, colours, {0, 0, kScreenWidth, kScreenHeight},
              picture.data(), picture.pitch());
  EXPECT_EQ(picture.at(3, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.at(4, 0), 0xFF7F007Fu);
  EXPECT_EQ(picture.at(5, 0), 0xFF0000FFu);
  EXPECT_EQ(picture.at(7, 0), 0xFF0000FFu);
  // Weight 14 leaves 242 parts for pixel 1: 255 * 14 / 256 gives 0x0D red and 255 * 242 / 256
  // gives 0xF1 blue, both rounded down.
  EXPECT_EQ(picture.at(8, 0), 0xFF0D00F1u);
  EXPECT_EQ(picture.at(10, 0), 0xFFFF0000u);
}

// A window size, named in test listings instead of dumping its bytes.
struct WindowSize {
  int width;
  int height;
};

void PrintTo(const WindowSize& size, std::ostream* os) {
  *os << size.width << "x" << size.height;
}

class SharpScalerLayoutTest : public ::testing::TestWithParam<WindowSize> {
 protected:
  const ViewLayout layout_ =
      ViewLayout::Fit(GetParam().width, GetParam().height);
};

TEST_P(SharpScalerLayoutTest, DrawingTheChangeEqualsDrawingAll) {
  const ViewLayout& layout = layout_;
  std::mt19937 random(layout.width);
  std::uint32_t colours[256];
  Colours(colours);
  const PixelRect all{0, 0, kScreenWidth, kScreenHeight};
  for (int trial = 0; trial < 20; ++trial) {
    const Page before = RandomPage(random);
    Page after = before;
    const int x = static_cast<int>(random() % kScreenWidth);
    const int y = static_cast<int>(random() % kScreenHeight);
    const int w = 1 + static_cast<int>(random() % 8);
    const int h = 1 + static_cast<int>(random() % 8);
    for (int row = y; row < std::min(y + h, kScreenHeight); ++row) {
      for (int col = x; col < std::min(x + w, kScreenWidth); ++col) {
        // Flipping these bits changes every pixel touched, so ChangedRect must find a change.
        after[row * kScreenWidth + col] ^= 0x55;
      }
    }
    SharpScaler scaler(layout);
    Picture step(layout);
    Picture whole(layout);
    scaler.Draw(before, colours, all, step.data(), step.pitch());
    const std::optional<PixelRect> change = ChangedRect(before, after);
    ASSERT_TRUE(change.has_value());
    scaler.Draw(after, colours, *change, step.data(), step.pitch());
    scaler.Draw(after, colours, all, whole.data(), whole.pitch());
    ASSERT_EQ(step.pixels, whole.pixels) << "trial " << trial;
  }
}

TEST_P(SharpScalerLayoutTest, OnePixelRedrawsItsBlockAndEdges) {
  const ViewLayout& layout = layout_;
  SharpScaler scaler(layout);
  Picture picture(layout);
  std::uint32_t colours[256];
  Colours(colours);
  const PixelRect drawn = scaler.Draw(Page{}, colours, {100, 50, 101, 51},
                                      picture.data(), picture.pitch());
  const double across = static_cast<double>(layout.width) / kScreenWidth;
  const double down = static_cast<double>(layout.height) / kScreenHeight;
  EXPECT_GE(drawn.x1 - drawn.x0, static_cast<int>(across));
  // The extra three leave room for mixed columns at both edges: at 4.5 across, pixel 100 shows in
  // columns 449 to 454, six where the whole part of the factor is four.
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

// Columns grow by 3, 4.5, 1, about 3.1 and 9, but rows by 3.6, 5.4, 1.2, about 3.75 and 10.8, so
// rows need mixing even where columns do not.
INSTANTIATE_TEST_SUITE_P(Sizes, SharpScalerLayoutTest,
                         ::testing::Values(WindowSize{960, 720},
                                           WindowSize{1920, 1080},
                                           WindowSize{320, 240},
                                           WindowSize{1001, 751},
                                           WindowSize{3840, 2160}));

TEST(SoftwareGlTest, KnowsTheSoftwareRasterisers) {
  EXPECT_TRUE(IsSoftwareGl("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareGl("softpipe"));
  EXPECT_TRUE(IsSoftwareGl("Software Rasterizer"));
  EXPECT_TRUE(IsSoftwareGl("Gallium 0.4 on SWRAST"));
  EXPECT_FALSE(IsSoftwareGl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  // LLVM in a name is no sign of software by itself.
  EXPECT_FALSE(IsSoftwareGl("AMD Radeon RX 6600 (navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(IsSoftwareGl(""));
}

}  // namespace
}  // namespace yule
