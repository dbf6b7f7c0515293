/*
 * Runs ViewLayout::Fit on a table of window sizes and compares the view it returns field by field,
 * so that a failure shows which of offset and size is wrong.
 */
#include "hosts/window/view_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace yule {
namespace {

struct LayoutCase {
  int window_width;
  int window_height;
  ViewLayout want;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.window_width << "x" << c.window_height;
}

class ViewLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ViewLayoutTest, FitsTheLargestCentred4By3Rectangle) {
  const LayoutCase& c = GetParam();
  const ViewLayout got = ViewLayout::Fit(c.window_width, c.window_height);
  EXPECT_EQ(got.x, c.want.x);
  EXPECT_EQ(got.y, c.want.y);
  EXPECT_EQ(got.width, c.want.width);
  EXPECT_EQ(got.height, c.want.height);
}

// 1920 by 1080 is wider than 4:3: the width becomes 1080 * 4 / 3 = 1440, and the 480 columns left
// over make two bars of 240. A window of 0 by 0 still gets a view of 1 by 1.
INSTANTIATE_TEST_SUITE_P(
    Windows, ViewLayoutTest,
    ::testing::Values(LayoutCase{960, 720, {0, 0, 960, 720}},
                      LayoutCase{320, 240, {0, 0, 320, 240}},
                      LayoutCase{1600, 1200, {0, 0, 1600, 1200}},
                      // Wide: bars left and right.
                      LayoutCase{1920, 1080, {240, 0, 1440, 1080}},
                      // Tall: bars above and below.
                      LayoutCase{800, 1000, {0, 200, 800, 600}},
                      LayoutCase{3840, 2880, {0, 0, 3840, 2880}},
                      LayoutCase{0, 0, {0, 0, 1, 1}}));

}  // namespace
}  // namespace yule
