/*
 * Checks the rectangles that say which part of the screen differs between two pages or pictures,
 * and how two such rectangles are joined. Right and bottom edges are exclusive throughout.
 */
#include "platform/pixel_rect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace yule {
namespace {

struct ChangeCase {
  std::vector<int> changed;  // pixel offsets
  PixelRect want;
};

TEST(ChangedRectTest, BoundsEveryDifference) {
  const std::vector<ChangeCase> cases = {
      {{}, PixelRect{}},
      {{20 * kScreenWidth + 10}, PixelRect{10, 20, 11, 21}},
      {{0, kPageSize - 1}, PixelRect{0, 0, kScreenWidth, kScreenHeight}},
      {{7 * kScreenWidth + 5, 9 * kScreenWidth + 3}, PixelRect{3, 7, 6, 10}},
  };
  for (const ChangeCase& c : cases) {
    // In the last case the pixels (5, 7) and (3, 9) change; columns 3 to 5 and rows 7 to 9 give 3,
    // 7, 6, 10.
    Page before{};
    Page after{};
    for (int at : c.changed) after[at] = 1;
    EXPECT_EQ(ChangedRect(before, after), c.want) << c.changed.size();
  }
}

TEST(ChangedRectTest, AnotherDacChangesTheWholeScreen) {
  auto before = std::make_unique<Picture>();
  auto after = std::make_unique<Picture>(*before);
  after->pixels[5] = 1;
  EXPECT_EQ(ChangedRect(*before, *after), (PixelRect{5, 0, 6, 1}));
  after->dac[767] = 1;  // an entry no pixel uses
  EXPECT_EQ(ChangedRect(*before, *after), kWholeScreen);
  EXPECT_TRUE(ChangedRect(*after, *after).empty());
}

TEST(PixelRectTest, TheUnionHoldsBothAndAnEmptyOneAddsNothing) {
  const PixelRect a{10, 20, 11, 21};
  const PixelRect b{3, 30, 5, 40};
  // The left and top edges take the smaller value and the right and bottom ones the larger.
  EXPECT_EQ(Union(a, b), (PixelRect{3, 20, 11, 40}));
  EXPECT_EQ(Union(a, PixelRect{}), a);
  EXPECT_EQ(Union(PixelRect{}, b), b);
  EXPECT_TRUE(Union(PixelRect{}, PixelRect{}).empty());
}

}  // namespace
}  // namespace yule
