#include "scenes3d/quad_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;
using Runs = std::vector<std::pair<int, int>>;

constexpr std::uint8_t kInk = 7;

// The [from, to] runs of colour `colour` in each row; a row with no run
// gives none, and rows must hold at most one run each.
std::vector<std::pair<int, int>> RowRuns(const Page& page, int first_row,
                                         int last_row, std::uint8_t colour) {
  std::vector<std::pair<int, int>> runs;
  for (int y = first_row; y <= last_row; ++y) {
    int from = -1;
    int to = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page[y * kScreenWidth + x] != colour) continue;
      if (from < 0) from = x;
      EXPECT_TRUE(to < 0 || to == x - 1) << "gap in row " << y;
      to = x;
    }
    runs.emplace_back(from, to);
  }
  return runs;
}

int CountColour(const Page& page, std::uint8_t colour) {
  return static_cast<int>(std::count(page.begin(), page.end(), colour));
}

TEST(FillQuadTest, FillsASquareWithItsRightAndBottomEdges) {
  TestDisplay td;
  FillQuad(td.screen, 10, 10, 20, 10, 20, 20, 10, 20, kInk);
  const Page& video = td.platform.VideoMemory();
  EXPECT_EQ(RowRuns(video, 10, 20, kInk), Runs(11, {10, 20}));
  EXPECT_EQ(CountColour(video, kInk), 11 * 11);
}

TEST(FillQuadTest, FourCornersOnOneRowDrawNothing) {
  TestDisplay td;
  FillQuad(td.screen, 10, 5, 20, 5, 40, 5, 30, 5, kInk);
  EXPECT_EQ(td.platform.VideoMemory(), Page{});
}

TEST(FillQuadTest, WalksEachEdgeFromItsFirstCorner) {
  TestDisplay td;
  FillQuad(td.screen, 0, 0, 7, 3, 3, 7, 0, 0, kInk);
  const Page& video = td.platform.VideoMemory();
  const std::vector<std::pair<int, int>> expected = {
      {0, 0}, {1, 2}, {1, 4}, {2, 7}, {2, 6}, {3, 5}, {3, 4}, {3, 3}};
  EXPECT_EQ(RowRuns(video, 0, 7, kInk), expected);
  EXPECT_EQ(CountColour(video, kInk), 1 + 2 + 4 + 6 + 5 + 3 + 2 + 1);
}

TEST(FillQuadTest, KeepsRowsAndColumnsToThePage) {
  TestDisplay td;
  FillQuad(td.screen, 300, 190, 330, 190, 330, 230, 300, 230, kInk);
  const Page& video = td.platform.VideoMemory();
  EXPECT_EQ(RowRuns(video, 190, 199, kInk), Runs(10, {300, 319}));
  EXPECT_EQ(CountColour(video, kInk), 10 * 20);
}

TEST(FillQuadTest, CornersFarOffThePageKeepToIt) {
  TestDisplay td;
  const Page& video = td.platform.VideoMemory();
  // Wholly right of the page: every row's left end is past column 319.
  FillQuad(td.screen, 1000, 50, 2000, 50, 2000, 60, 1000, 60, kInk);
  EXPECT_EQ(video, Page{});
  // The edge from (0, 65535) to (65535, 0) needs a product beyond 32 bits;
  // with the edge x = 0 it spans every row of the page.
  FillQuad(td.screen, 0, 65535, 65535, 0, 0, 0, 0, 65535, kInk);
  EXPECT_EQ(CountColour(video, kInk), kPageSize);
}

// Inside the 100 x 100 square at the origin: the grid colour on the lines
// y = 20i (x < 100) and x = 20i (y < 100), i = 1..5, colour 0 elsewhere.
std::uint8_t GridPixel(int x, int y, std::uint8_t grid) {
  const bool across = y > 0 && y % 20 == 0 && x < 100;
  const bool down = x > 0 && x % 20 == 0 && y < 100;
  return across || down ? grid : 0;
}

TEST(HatchQuadTest, DividesTheSquareIntoAFiveByFiveGrid) {
  TestDisplay td;
  Page& video = td.platform.VideoMemory();
  video.fill(kInk);
  HatchQuad(td.screen, 0, 0, 100, 0, 100, 100, 0, 100, 255, 5);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t expected =
          x <= 100 && y <= 100 ? GridPixel(x, y, 255) : kInk;
      ASSERT_EQ(video[y * kScreenWidth + x], expected) << x << ", " << y;
    }
  }
}

TEST(HatchQuadTest, NoLinesOnlyFills) {
  for (std::int16_t lines : {0, -3}) {
    TestDisplay td;
    Page& video = td.platform.VideoMemory();
    video.fill(kInk);
    HatchQuad(td.screen, 10, 10, 20, 10, 20, 20, 10, 20, 255, lines);
    EXPECT_EQ(CountColour(video, 0), 11 * 11) << lines;
    EXPECT_EQ(CountColour(video, 255), 0) << lines;
  }
}

TEST(HatchQuadTest, TruncatesEachGridPointTowardZero) {
  // Sevenths in thirds: the inner lines fall at 7 / 3 * i = 2.33 and 4.67
  // from the corner, truncated to 2 and 4 (rounding would give 2 and 5).
  TestDisplay td;
  Page& video = td.platform.VideoMemory();
  HatchQuad(td.screen, 10, 10, 17, 10, 17, 17, 10, 17, 255, 3);
  for (int y = 10; y <= 17; ++y) {
    for (int x = 10; x <= 17; ++x) {
      const bool across = (y == 12 || y == 14 || y == 17) && x < 17;
      const bool down = (x == 12 || x == 14 || x == 17) && y < 17;
      ASSERT_EQ(video[y * kScreenWidth + x], across || down ? 255 : 0)
          << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace yule
