#include "frame/text_image.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "frame/look.h"
#include "frame/sharp_look.h"
#include "platform/text_screen.h"

namespace yule {
namespace {

constexpr int kGrey = 0xAA;  // attribute 7, the DAC's 42
constexpr std::uint8_t kLit = 7;

// The red level of output pixel (x, y).
int RedAt(const TextImage& image, int x, int y) {
  return image.table[3 * image.pixels[y * image.width + x]];
}

std::unique_ptr<TextPicture> Blank() {
  auto picture = std::make_unique<TextPicture>();
  picture->fill(0);
  return picture;
}

// At 640x480 each 16-row text row is 19.2 output rows: by nearest they
// alternate 20 and 19. Every other text row lit, each lit one's light down
// a column is the same.
TEST(TextImageTest, EveryTextRowWeighsTheSameAt640x480) {
  auto picture = Blank();
  for (int y = 0; y < kTextScreenHeight; ++y) {
    if (y / 16 % 2 == 0) {
      std::fill_n(picture->begin() + y * kTextScreenWidth, kTextScreenWidth,
                  kLit);
    }
  }
  const TextImage image =
      ScaleTextPicture(*picture, TextScreen::Palette(), OutputSize(2));
  ASSERT_EQ(image.height, 480);
  for (int row = 0; row < 25; row += 2) {
    const int top = row * 96 / 5;
    const int bottom = std::min(480, ((row + 1) * 96 + 4) / 5 + 1);
    int light = 0;
    for (int y = std::max(0, top - 1); y < bottom; ++y) {
      light += RedAt(image, 300, y);
    }
    EXPECT_NEAR(light, kGrey * 96 / 5, 2) << "text row " << row;
  }
}

// At 640 columns each of the 720 is 8/9 of a pixel wide: by nearest a
// one-pixel stroke is kept or dropped. A stroke in every cell's middle
// column keeps the same light in each.
TEST(TextImageTest, EveryStrokeKeepsItsWidthAt640x480) {
  auto picture = Blank();
  for (int y = 0; y < kTextScreenHeight; ++y) {
    for (int cell = 0; cell < 80; ++cell) {
      (*picture)[y * kTextScreenWidth + 9 * cell + 4] = kLit;
    }
  }
  const TextImage image =
      ScaleTextPicture(*picture, TextScreen::Palette(), OutputSize(2));
  ASSERT_EQ(image.width, 640);
  for (int y : {0, 123, 479}) {
    for (int cell = 0; cell < 80; ++cell) {
      int light = 0;
      for (int x = 8 * cell + 2; x < 8 * cell + 7; ++x) {
        light += RedAt(image, x, y);
      }
      EXPECT_NEAR(light, kGrey * 8 / 9, 2) << "cell " << cell << " row " << y;
    }
  }
}

// The look's own colours, with the colours held in a table that indices
// can name: light grey over black mixes into far fewer than 256.
TEST(TextImageTest, TwoColoursMixIntoATableThatHoldsEachExactly) {
  auto picture = Blank();
  std::mt19937 random(3);
  for (std::uint8_t& pixel : *picture) pixel = random() % 2 ? kLit : 0;
  const TextImage image =
      ScaleTextPicture(*picture, TextScreen::Palette(), OutputSize(1));
  ASSERT_EQ(image.pixels.size(), 320u * 240u);
  const std::size_t entries = image.table.size() / 3;
  EXPECT_TRUE(std::has_single_bit(entries));
  EXPECT_LE(entries, 256u);
  EXPECT_GT(entries, 16u);
  std::vector<std::uint32_t> look(image.pixels.size());
  SharpLook sharp;
  DrawPicture(sharp, PictureOf(*picture), TextScreen::Palette(), kArgbPixels,
              WholePicture({kTextScreenWidth, kTextScreenHeight}),
              PixelTarget{look.data(), 320 * 4, {320, 240}});
  for (std::size_t i = 0; i < look.size(); ++i) {
    const std::uint8_t* rgb = &image.table[3 * image.pixels[i]];
    const std::uint32_t got = 0xFF000000u | std::uint32_t{rgb[0]} << 16 |
                              std::uint32_t{rgb[1]} << 8 | rgb[2];
    ASSERT_EQ(got, look[i]) << i;
  }
}

// Sixteen colours at random mix into more than a table holds: the colours
// lose their lowest bits until they fit.
TEST(TextImageTest, MoreColoursThanATableHoldsAreMadeCoarser) {
  auto picture = Blank();
  std::mt19937 random(5);
  for (std::uint8_t& pixel : *picture) pixel = random() % 16;
  const TextImage image =
      ScaleTextPicture(*picture, TextScreen::Palette(), OutputSize(1));
  EXPECT_TRUE(std::has_single_bit(image.table.size() / 3));
  EXPECT_LE(image.table.size(), 3u * 256u);
  std::vector<std::uint32_t> look(image.pixels.size());
  SharpLook sharp;
  DrawPicture(sharp, PictureOf(*picture), TextScreen::Palette(), kArgbPixels,
              WholePicture({kTextScreenWidth, kTextScreenHeight}),
              PixelTarget{look.data(), 320 * 4, {320, 240}});
  int off = 0;
  for (std::size_t i = 0; i < look.size(); ++i) {
    const std::uint8_t* rgb = &image.table[3 * image.pixels[i]];
    for (int c = 0; c < 3; ++c) {
      const int want = look[i] >> (16 - 8 * c) & 0xFF;
      ASSERT_LE(rgb[c], want) << i;
      off = std::max(off, want - rgb[c]);
    }
  }
  // Six bits fewer leave four levels a component: at most 63 off.
  EXPECT_GT(off, 0);
  EXPECT_LT(off, 64);
}

}  // namespace
}  // namespace yule
