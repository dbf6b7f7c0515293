/*
 * Puts every registered look through the same two checks: a plain page must fill exactly its
 * target, and redrawing just a changed area must match a full redraw. The suite takes its
 * parameters from the list of names, so a newly listed look is tested without a change here.
 */
#include "frame/looks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/pixel_rect.h"

namespace yule {
namespace {

constexpr PictureSize kPage{kScreenWidth, kScreenHeight};
// A fit no whole factor reaches, with a pitch longer than its rows.
constexpr PictureSize kTarget{1001, 750};
// Nine spare pixels end each row; they must keep the untouched value.
constexpr int kPitchPixels = 1010;
constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

std::vector<std::uint32_t> Target() {
  return std::vector<std::uint32_t>(
      static_cast<std::size_t>(kPitchPixels) * kTarget.height, kUntouched);
}

PixelTarget Into(std::vector<std::uint32_t>& pixels) {
  // The pitch is in bytes, four to a pixel. The target points into the vector, which must outlive
  // it and not be resized.
  return {pixels.data(), kPitchPixels * 4, kTarget};
}

class LookTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  std::unique_ptr<Look> look_ = MakeLook(GetParam());
};

TEST_P(LookTest, OneColourFillsTheTargetAndNothingElse) {
  ASSERT_NE(look_, nullptr);
  Page page;
  page.fill(9);
  TextPalette palette{};
  // Colour 9 starts at 9 * 3 = 27, and its full red of 63 must come out as opaque FF0000. A look
  // that blends neighbours has to reproduce it exactly.
  palette[27] = 63;  // colour 9: red
  std::vector<std::uint32_t> pixels = Target();
  const PixelRect drawn =
      DrawPicture(*look_, PictureOf(page), palette, kArgbPixels,
                  WholePicture(kPage), Into(pixels));
  EXPECT_EQ(drawn, WholePicture(kTarget));
  for (int y = 0; y < kTarget.height; ++y) {
    for (int x = 0; x < kPitchPixels; ++x) {
      const std::uint32_t want = x < kTarget.width ? 0xFFFF0000u : kUntouched;
      ASSERT_EQ(pixels[y * kPitchPixels + x], want) << x << "," << y;
    }
  }
}

TEST_P(LookTest, DrawingTheChangeEqualsDrawingAll) {
  ASSERT_NE(look_, nullptr);
  std::mt19937 random(7);
  PaletteTable dac;
  for (std::uint8_t& component : dac) component = random() % 64;
  Page before;
  for (std::uint8_t& pixel : before)
    pixel = static_cast<std::uint8_t>(random());
  Page after = before;
  for (int y = 60; y < 64; ++y) {
    // The XOR alters every pixel of the 3 by 4 block whatever its random value, so the change is
    // never empty.
    for (int x = 200; x < 203; ++x) after[y * kScreenWidth + x] ^= 0x55;
  }
  const PixelRect change = ChangedRect(before, after);
  ASSERT_FALSE(change.empty());
  std::vector<std::uint32_t> step = Target();
  std::vector<std::uint32_t> whole = Target();
  DrawPicture(*look_, PictureOf(before), dac, kArgbPixels, WholePicture(kPage),
              Into(step));
  // Drawn over the earlier picture: if a look mixes in neighbouring pixels, output just outside
  // the changed block has to be renewed too, or the two buffers differ.
  DrawPicture(*look_, PictureOf(after), dac, kArgbPixels, change, Into(step));
  DrawPicture(*look_, PictureOf(after), dac, kArgbPixels, WholePicture(kPage),
              Into(whole));
  EXPECT_EQ(step, whole);
}

INSTANTIATE_TEST_SUITE_P(Every, LookTest, ::testing::ValuesIn(LookNames()),
                         [](const auto& info) {
                           // The name becomes part of the test's name, so GoogleTest needs it to
                           // be unique and free of spaces and punctuation.
                           return std::string(info.param);
                         });

TEST(LooksTest, TheDefaultComesFirstAndNoNameMakesNothing) {
  ASSERT_FALSE(LookNames().empty());
  EXPECT_EQ(LookNames().front(), kDefaultLook);
  // An unknown name gives null rather than the default look, so a caller must check the result.
  EXPECT_EQ(MakeLook("no such look"), nullptr);
}

}  // namespace
}  // namespace yule
