#include "display/screen.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;
using Pixel = std::pair<int, int>;

// The pixels of a line, in the order drawn.
std::vector<Pixel> LinePixels(int x1, int y1, int x2, int y2) {
  TestDisplay t;
  t.screen.DrawLine(x1, y1, x2, y2, 7);
  std::vector<Pixel> pixels;
  const Page& page = t.screen.DrawPage();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page[y * kScreenWidth + x] == 7) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

struct LineCase {
  int x1, y1, x2, y2;
  std::vector<Pixel> pixels;  // sorted by row, then column
};

TEST(ScreenTest, DrawLineDrawsItsStartButNeverItsEnd) {
  const std::vector<LineCase> cases = {
      {10, 10, 10, 10, {}},
      {0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {4, 2, 0, 0, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {5, 0, 5, 3, {{5, 0}, {5, 1}, {5, 2}}},
      {3, 3, 0, 0, {{1, 1}, {2, 2}, {3, 3}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(LinePixels(c.x1, c.y1, c.x2, c.y2), c.pixels)
        << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST(ScreenTest, PrimitivesDropPixelsOutsideThePage) {
  TestDisplay t;
  t.screen.PlotToDraw(-1, 0, 9);
  t.screen.PlotToDraw(320, 5, 9);
  t.screen.PlotToDraw(0, 200, 9);
  t.screen.HLine(-10, 400, 199, 3);
  t.screen.HLine(0, 10, -1, 3);
  t.screen.VLine(-5, 300, 319, 4);
  t.screen.DrawLine(-20, -20, 20, 20, 5);
  const Page& page = t.screen.DrawPage();
  EXPECT_EQ(page[199 * 320 + 0], 3);
  EXPECT_EQ(page[0 * 320 + 319], 4);
  EXPECT_EQ(page[0], 5);
  EXPECT_EQ(page[199 * 320 + 318], 3);
}

TEST(ScreenTest, FillsAreInclusiveAndEmptyWhenReversed) {
  TestDisplay t;
  t.screen.FillRect(5, 7, 5, 7, 1);
  t.screen.FillRect(0, 10, 9, 9, 2);
  t.screen.HLine(20, 19, 3, 3);
  t.screen.VLine(30, 30, 40, 4);
  std::multiset<int> colours;
  for (std::uint8_t p : t.screen.DrawPage()) {
    if (p != 0) colours.insert(p);
  }
  EXPECT_EQ(colours, (std::multiset<int>{1, 4}));
  EXPECT_EQ(t.screen.DrawPage()[7 * 320 + 5], 1);
  EXPECT_EQ(t.screen.DrawPage()[30 * 320 + 40], 4);
}

TEST(ScreenTest, OpenPagesCopiesTheScreenAndAFlipBlanksIt) {
  TestDisplay t;
  t.screen.VideoMemory()[100] = 42;
  t.screen.OpenPages();
  EXPECT_EQ(t.platform.heap().live_blocks(), 3);
  EXPECT_EQ(t.screen.DrawPage()[100], 0);
  EXPECT_EQ(t.screen.BackgroundPage()[100], 42);
  EXPECT_EQ(t.screen.VideoMemory()[100], 42);
  t.screen.FlipPage();
  EXPECT_EQ(t.screen.VideoMemory()[100], 0);
  EXPECT_EQ(t.screen.last_flip_writes(), 1);
  t.screen.ClosePages();
}

TEST(ScreenTest, FlipPageWritesExactlyTheChangedTwoPixelUnits) {
  TestDisplay t;
  t.screen.OpenPages();
  t.screen.FlipPage();  // both pages now equal the blank screen
  t.screen.ClearDrawPage();
  t.screen.FlipPage();
  EXPECT_EQ(t.screen.last_flip_writes(), 0);

  t.screen.ClearDrawPage();
  t.screen.PlotToDraw(319, 199, 5);  // the last unit
  t.screen.PlotToDraw(10, 0, 6);     // one pixel: its partner goes too
  t.screen.PlotToDraw(11, 0, 6);     // same unit
  t.screen.PlotToDraw(101, 50, 7);
  t.screen.VideoMemory()[50 * 320 + 100] = 33;  // the partner, on screen only
  t.screen.FlipPage();
  EXPECT_EQ(t.screen.last_flip_writes(), 3);
  const Page& video = t.screen.VideoMemory();
  EXPECT_EQ(video[199 * 320 + 319], 5);
  EXPECT_EQ(video[10], 6);
  EXPECT_EQ(video[11], 6);
  EXPECT_EQ(video[50 * 320 + 101], 7);
  // The partner is rewritten with the page's value.
  EXPECT_EQ(video[50 * 320 + 100], 0);
  t.screen.ClosePages();
}

TEST(ScreenTest, FlipPageWaitsForTheRetraceOnlyWhilePagesAreOpen) {
  TestDisplay t;
  t.platform.Delay(3);
  Nanos before = t.platform.now();
  t.screen.FlipPage();  // closed: returns at once
  EXPECT_EQ(t.platform.now(), before);

  t.screen.OpenPages();
  Nanos opened = t.platform.now();
  t.screen.FlipPage();
  std::int64_t k = MachineTiming::RefreshIndexAt(opened) + 1;
  EXPECT_EQ(t.platform.now(),
            MachineTiming::RefreshInstant(k) + Platform::kPagePassCost);
  t.screen.ClosePages();
}

TEST(ScreenTest, ClosePagesFreesTheBlocksOpenPagesAllocatedAfterAnyFlips) {
  TestDisplay t;
  for (int flips : {0, 1, 2, 7}) {
    int allocations = t.platform.heap().allocations();
    t.screen.OpenPages();
    for (int i = 0; i < flips; ++i) t.screen.FlipPage();
    t.screen.ClosePages();
    EXPECT_EQ(t.platform.heap().allocations(), allocations + 3);
    EXPECT_EQ(t.platform.heap().live_blocks(), 0) << flips << " flips";
    EXPECT_EQ(&t.screen.DrawPage(), &t.screen.VideoMemory());
  }
}

TEST(ScreenTest, ClearDrawPageWithPagesClosedClearsTheScreen) {
  TestDisplay t;
  t.screen.VideoMemory().fill(9);
  t.screen.ClearDrawPage();
  for (std::uint8_t p : t.screen.VideoMemory()) ASSERT_EQ(p, 0);
}

TEST(ScreenTest, PlotToBackgroundGoesIntoTheBackgroundPage) {
  TestDisplay t;
  t.screen.OpenPages();
  t.screen.SetPlot(&Screen::PlotToBackground);
  t.screen.DrawLine(0, 0, 3, 0, 8);
  t.screen.SetPlot(&Screen::PlotToDraw);
  EXPECT_EQ(t.screen.BackgroundPage()[2], 8);
  EXPECT_EQ(t.screen.DrawPage()[2], 0);
  t.screen.ClosePages();
}

}  // namespace
}  // namespace yule
