#include "frame/changed_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace yule {
namespace {

struct ChangeCase {
  std::vector<int> changed;  // pixel offsets
  std::optional<PixelRect> want;
};

TEST(ChangedRectTest, BoundsEveryDifference) {
  const std::vector<ChangeCase> cases = {
      {{}, std::nullopt},
      {{20 * kScreenWidth + 10}, PixelRect{10, 20, 11, 21}},
      {{0, kPageSize - 1}, PixelRect{0, 0, kScreenWidth, kScreenHeight}},
      {{7 * kScreenWidth + 5, 9 * kScreenWidth + 3}, PixelRect{3, 7, 6, 10}},
  };
  for (const ChangeCase& c : cases) {
    Page before{};
    Page after{};
    for (int at : c.changed) after[at] = 1;
    EXPECT_EQ(ChangedRect(before, after), c.want) << c.changed.size();
  }
}

}  // namespace
}  // namespace yule
