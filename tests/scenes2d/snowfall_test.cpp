/*
 * Checks the snow frame by frame: how flakes move, settle and start again, and how the heap they
 * build is shaded. The heap is one top row per column, and rows count downwards, so a higher heap
 * has a smaller number and 199 is a single row of snow. A typical test sets flakes and columns by
 * hand, calls SnowFrame and compares the shown page with what the heap and the background page
 * call for. The last two tests let the platform's timer drive the frames between StartSnow and
 * StopSnow. Within a frame the order matters: the page shows the heap as it stood before that
 * frame's flakes settled.
 */
#include "scenes2d/snowfall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;

constexpr std::uint8_t kWhite = Snowfall::kFlakeColour;

std::uint8_t Pixel(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// Pages open over a patterned background, the heap at the bottom row and
// every flake parked off the screen, falling straight down.
class SnowfallTest : public ::testing::Test {
 protected:
  SnowfallTest() : snow(td.display) {
    td.screen.OpenPages();
    Page& background = td.screen.BackgroundPage();
    for (int i = 0; i < kPageSize; ++i) {
      // Gives colours 1 to 7, which cannot be mistaken for an empty page or for the surface greys
      // 252 to 254. As 7 does not divide the row width of 320, pixels copied from the wrong row
      // would show up as well.
      background[i] = static_cast<std::uint8_t>(1 + i % 7);
    }
    snow.InitSnowHeap();
    // Parked flakes still fall one row a frame, but with dx 0 they stay in column -200, where they
    // are neither drawn nor able to settle.
    for (Flake& flake : snow.flakes()) flake = Flake{-200, 0, 0, 1};
  }

  // Sets flake 1 so that its next move ends at (x, y).
  void PlaceBeforeMove(int x, int y, int dy) {
    // The move is taken back in advance: to end at y 194 with dy 3 the flake starts at 191. A
    // landing on row 0 starts above the screen, at -1.
    snow.flakes()[0] =
        Flake{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y - dy),
              0, static_cast<std::int16_t>(dy)};
  }

  const Page& Shown() { return td.screen.VideoMemory(); }

  // Has to stay above snow, which is constructed from td.display.
  TestDisplay td;
  Snowfall snow;
};

TEST_F(SnowfallTest, HeapStartsAtTheBottomRowInEveryColumn) {
  for (std::uint8_t row : snow.snow_heap()) EXPECT_EQ(row, 199);
}

TEST_F(SnowfallTest, FirstFrameShowsTheFlatHeapOnTheBackground) {
  snow.SnowFrame();
  const Page& shown = Shown();
  EXPECT_EQ(Pixel(shown, 0, 199), kWhite);
  EXPECT_EQ(Pixel(shown, 319, 199), kWhite);
  // On a flat heap no column has a lower neighbour, hence grey 254 from end to end; only the two
  // edge columns are white.
  for (int x = 1; x <= 318; ++x) {
    ASSERT_EQ(Pixel(shown, x, 199), 254) << "column " << x;
  }
  const Page& background = td.screen.BackgroundPage();
  for (int i = 0; i < 199 * kScreenWidth; ++i) {
    ASSERT_EQ(shown[i], background[i]) << "offset " << i;
  }
}

TEST(SnowfallInitTest, FlakesDrawTheGeneratorInOrderAndGreysAreSet) {
  TestDisplay td;
  Snowfall snow(td.display);
  snow.InitSnow();
  // A second machine at the same instant, drawn in the documented order.
  TestDisplay twin;
  // Seeding at the same simulated instant makes both generators give the same sequence. The values
  // must then be drawn per flake as x, y, dx, dy; a single draw more or less would shift all that
  // follow.
  twin.platform.Randomize();
  for (const Flake& flake : snow.flakes()) {
    // Columns run from -160 to 479, so flakes also start beside the screen. Below, y is 0 to 198,
    // dx is 0 or 1, and dy is 1 to 3.
    ASSERT_EQ(flake.x, twin.platform.Random(640) - 160);
    ASSERT_EQ(flake.y, twin.platform.Random(199));
    ASSERT_EQ(flake.dx, 1 - twin.platform.Random(2));
    ASSERT_EQ(flake.dy, twin.platform.Random(3) + 1);
  }
  const int greys[][2] = {{252, 40}, {253, 50}, {254, 60}};
  for (const auto& [entry, level] : greys) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(td.palette.Palette()[entry * 3 + c], level);
      EXPECT_EQ(td.platform.dac()[entry * 3 + c], level);
    }
  }
}

TEST(SnowfallInitTest, RandomFirstFrameDrawsOnlyWhiteFlakesAboveTheHeap) {
  TestDisplay td;
  td.screen.OpenPages();
  Snowfall snow(td.display);
  snow.InitSnowHeap();
  snow.InitSnow();
  snow.SnowFrame();
  // All zero, which is what the background page is expected to hold here, since this test draws
  // nothing into it.
  Page expected{};
  int visible = 0;
  for (const Flake& flake : snow.flakes()) {
    EXPECT_GE(flake.x, -161);
    EXPECT_LE(flake.x, 479);
    if (flake.x < 0 || flake.x > 319) continue;
    // A flake that settled in this frame is marked 200 and sat on row 198.
    const int y = flake.y == 200 ? 198 : flake.y;
    // Row 199 belongs to the heap, and the comparison below stops at row 198.
    if (y > 198) continue;
    ++visible;
    expected[y * kScreenWidth + flake.x] = kWhite;
  }
  // Half of the 640 starting columns are on the screen. The bound keeps the test from passing with
  // hardly a flake to compare.
  EXPECT_GT(visible, 300);
  const Page& shown = td.screen.VideoMemory();
  for (int i = 0; i < 199 * kScreenWidth; ++i) {
    ASSERT_EQ(shown[i], expected[i]) << "offset " << i;
  }
}

struct SettleCase {
  std::string name;
  int x;
  int y;                                         // where the move ends
  int dy;                                        // so it starts at y - dy
  std::vector<std::pair<int, int>> heap_before;  // column, row
  // Only the columns that change are listed; an empty list means that the heap must stay as it
  // was.
  std::vector<std::pair<int, int>> heap_after;
  bool settles;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class SettleTest : public SnowfallTest,
                   public ::testing::WithParamInterface<SettleCase> {};

// A flake settles when its move ends exactly one row above the top of its own column, for example
// on 194 over a top at 195. The grain then goes to the right neighbour if that is lower, otherwise
// to the left one if that is lower, otherwise to the flake's own column, and the chosen top moves
// up by one row. At the edges only the neighbour that exists is looked at.
TEST_P(SettleTest, GrowsTheRightColumn) {
  const SettleCase& c = GetParam();
  for (const auto& [column, row] : c.heap_before) {
    snow.snow_heap()[column] = static_cast<std::uint8_t>(row);
  }
  // Copied after the starting rows are in place, so the columns the case does not mention are
  // checked for staying unchanged too.
  Snowfall::SnowHeap expected = snow.snow_heap();
  for (const auto& [column, row] : c.heap_after) {
    expected[column] = static_cast<std::uint8_t>(row);
  }
  PlaceBeforeMove(c.x, c.y, c.dy);
  snow.SnowFrame();
  EXPECT_EQ(snow.snow_heap(), expected);
  // Row 200 lies below the screen and marks a settled flake, which starts again from the top in
  // the next frame.
  EXPECT_EQ(snow.flakes()[0].y, c.settles ? 200 : c.y);
  // Drawn at its landing pixel either way, in this frame.
  EXPECT_EQ(Pixel(Shown(), c.x, c.y), kWhite);
}

// The rows 195 and 199 give a neighbour that is clearly lower, so a grain there lands on 198. In
// StepsPastTheLandingRow the top is 198 and the landing row 197, so a flake that moves from 196 to
// 199 skips it and does not settle.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettleTest,
    ::testing::Values(
        SettleCase{"FlatOwnColumn", 100, 198, 1, {}, {{100, 198}}, true},
        SettleCase{"RightLower",
                   100,
                   194,
                   2,
                   {{99, 195}, {100, 195}, {101, 199}},
                   {{101, 198}},
                   true},
        SettleCase{"BothLowerRightWins",
                   100,
                   194,
                   3,
                   {{99, 199}, {100, 195}, {101, 199}},
                   {{101, 198}},
                   true},
        SettleCase{"LeftLower",
                   100,
                   194,
                   1,
                   {{99, 199}, {100, 195}, {101, 195}},
                   {{99, 198}},
                   true},
        SettleCase{"Column319LooksLeft",
                   319,
                   194,
                   1,
                   {{318, 199}, {319, 195}},
                   {{318, 198}},
                   true},
        SettleCase{"Column319Alone",
                   319,
                   194,
                   1,
                   {{318, 195}, {319, 195}},
                   {{319, 194}},
                   true},
        SettleCase{"Column0LooksRight",
                   0,
                   194,
                   1,
                   {{0, 195}, {1, 199}},
                   {{1, 198}},
                   true},
        SettleCase{
            "Column0Alone", 0, 194, 1, {{0, 195}, {1, 195}}, {{0, 194}}, true},
        SettleCase{
            "StepsPastTheLandingRow", 100, 199, 3, {{100, 198}}, {}, false},
        SettleCase{"AboveTheLandingRow", 100, 196, 1, {{100, 198}}, {}, false},
        SettleCase{"TopRowColumnReachesZero",
                   50,
                   0,
                   1,
                   {{49, 1}, {50, 1}, {51, 1}},
                   {{50, 0}},
                   true},
        SettleCase{"NeighbourGrowsUpToTheTop",
                   50,
                   0,
                   1,
                   {{49, 0}, {50, 1}, {51, 2}},
                   {{51, 1}},
                   true}),
    [](const ::testing::TestParamInfo<SettleCase>& info) {
      // The name becomes part of the test's name, so each one must be unique and made only of
      // letters, digits and underscores.
      return info.param.name;
    });

TEST_F(SnowfallTest, SettledFlakeShowsOnceMoreThenStartsAtTheTop) {
  PlaceBeforeMove(100, 198, 1);
  snow.SnowFrame();
  // The heap of this frame is the old one; the white is the flake itself.
  EXPECT_EQ(Pixel(Shown(), 100, 198), kWhite);
  EXPECT_EQ(Pixel(Shown(), 100, 199), 254);
  EXPECT_EQ(snow.snow_heap()[100], 198);
  // The second frame draws the grown heap and also brings the settled flake back at the top.
  snow.SnowFrame();
  // Now the heap stands one above both neighbours.
  EXPECT_EQ(Pixel(Shown(), 100, 198), 252);
  EXPECT_EQ(Pixel(Shown(), 100, 199), kWhite);
  // Its neighbours now have a higher column beside them: no lower one.
  EXPECT_EQ(Pixel(Shown(), 99, 199), 254);
  EXPECT_EQ(Pixel(Shown(), 101, 199), 254);
  const Flake& flake = snow.flakes()[0];
  // The restart takes the place of the move: the flake is shown on row 0 before dy is added for
  // the first time.
  EXPECT_EQ(flake.y, 0);
  EXPECT_GE(flake.x, -160);
  EXPECT_LE(flake.x, 479);
  // The new column is random and may lie beside the screen, where there is no pixel to check.
  if (flake.x >= 0 && flake.x <= 319) {
    EXPECT_EQ(Pixel(Shown(), flake.x, 0), kWhite);
  }
}

TEST_F(SnowfallTest, SurfaceShadesByLowerNeighbours) {
  Snowfall::SnowHeap& heap = snow.snow_heap();
  heap[0] = 190;              // edge column: white top
  heap[10] = 190;             // above both neighbours
  heap[20] = heap[21] = 185;  // each above one neighbour
  heap[30] = 180;             // in a valley between higher columns
  // Each of these has two lower neighbours, column 30 at 180 and an outer one at 199, so both get
  // 252, while column 30 between them gets 254.
  heap[29] = heap[31] = 170;
  heap[319] = 150;
  snow.SnowFrame();
  const Page& shown = Shown();
  EXPECT_EQ(Pixel(shown, 0, 190), kWhite);
  EXPECT_EQ(Pixel(shown, 1, 199), 254);
  EXPECT_EQ(Pixel(shown, 10, 190), 252);
  EXPECT_EQ(Pixel(shown, 20, 185), 253);
  EXPECT_EQ(Pixel(shown, 21, 185), 253);
  EXPECT_EQ(Pixel(shown, 30, 180), 254);
  EXPECT_EQ(Pixel(shown, 29, 170), 252);
  EXPECT_EQ(Pixel(shown, 319, 150), kWhite);
  EXPECT_EQ(Pixel(shown, 318, 199), 254);
  // Only the top pixel of a column is shaded; everything beneath it down to row 199 is white.
  for (int y = 191; y <= 199; ++y) EXPECT_EQ(Pixel(shown, 10, y), kWhite);
  EXPECT_EQ(Pixel(shown, 10, 189), td.screen.BackgroundPage()[189 * 320 + 10]);
}

TEST_F(SnowfallTest, FlakesJustOffTheEdgesAreNeverDrawnNorSettled) {
  const Snowfall::SnowHeap heap_before = snow.snow_heap();
  // Moves to (-1, 198), exactly the landing row of a flat heap. Without a column check its offset
  // would be 198 * 320 - 1, which is column 319 of row 197.
  snow.flakes()[0] = Flake{-1, 197, 0, 1};
  snow.flakes()[1] = Flake{320, 197, 0, 1};
  snow.flakes()[2] = Flake{-1, 0, 0, 1};
  snow.flakes()[3] = Flake{320, 198, 0, 1};
  snow.SnowFrame();
  EXPECT_EQ(snow.snow_heap(), heap_before);
  EXPECT_EQ(snow.flakes()[0].y, 198);
  EXPECT_EQ(snow.flakes()[1].y, 198);
  // Unchecked offsets would land at the far end of a neighbouring row.
  const Page& shown = Shown();
  const Page& background = td.screen.BackgroundPage();
  // Row 199 is left out because the heap covers it in any case.
  for (int y = 0; y < 199; ++y) {
    EXPECT_EQ(Pixel(shown, 0, y), background[y * 320]) << y;
    EXPECT_EQ(Pixel(shown, 319, y), background[y * 320 + 319]) << y;
  }
}

TEST_F(SnowfallTest, HeapAtTheTopRowStaysThereUnderEveryFlake) {
  // A top at 0 has no row left to grow into. The rows are unsigned bytes, so counting down once
  // more would wrap to 255.
  snow.snow_heap().fill(0);
  for (int i = 0; i < Snowfall::kFlakeCount; ++i) {
    snow.flakes()[i] = Flake{static_cast<std::int16_t>(i % 320), 0,
                             static_cast<std::int16_t>(i % 2), 1};
  }
  for (int frame = 0; frame < 400; ++frame) snow.SnowFrame();
  for (std::uint8_t row : snow.snow_heap()) ASSERT_EQ(row, 0);
}

// Counts the calls and sees flake 1 as it stood when called.
struct PreviousHandler : TimerHandler {
  explicit PreviousHandler(Snowfall& snow) : snow(snow) {}
  void OnTick() override {
    ++calls;
    // Records the row before or after the frame's move, depending on when the call comes, which is
    // how the test tells the order of the two.
    seen_y.push_back(snow.flakes()[0].y);
  }
  Snowfall& snow;
  int calls = 0;
  std::vector<int> seen_y;
};

TEST_F(SnowfallTest, TickCallsThePreviousHandlerFirstThenDrawsAFrame) {
  PreviousHandler previous(snow);
  // Installed before StartSnow, which is to save it, call it on each tick and leave it to StopSnow
  // to put back.
  td.platform.SetTimerVector(&previous);
  // Falls one row a frame beside the screen, so its row counts the frames drawn: 10 before the
  // first, 28 after the eighteenth.
  snow.flakes()[0] = Flake{-200, 10, 0, 1};
  snow.StartSnow();
  EXPECT_EQ(td.platform.GetTimerVector(), &snow);
  snow.StartSnow();  // a second start must not save SnowTick itself
  td.platform.Delay(1000);
  snow.StopSnow();
  EXPECT_EQ(td.platform.GetTimerVector(), &previous);
  // The timer ticks about 18.2 times a second, so 1000 ms contain 18 whole ticks.
  ASSERT_EQ(previous.calls, 18);
  for (int i = 0; i < previous.calls; ++i)
    EXPECT_EQ(previous.seen_y[i], 10 + i);
  EXPECT_EQ(snow.flakes()[0].y, 10 + previous.calls);
  snow.StopSnow();  // not hooked: changes nothing
  EXPECT_EQ(td.platform.GetTimerVector(), &previous);
}

TEST_F(SnowfallTest, StopFreezesTheScreenAndALaterStartKeepsTheHeap) {
  td.platform.Delay(1);
  // Puts all flakes over the 20 columns 100 to 119, spread over the rows, so that the heap grows
  // there within the first 3000 ms.
  for (int i = 0; i < Snowfall::kFlakeCount; ++i) {
    snow.flakes()[i] = Flake{static_cast<std::int16_t>(100 + i % 20),
                             static_cast<std::int16_t>(i % 199), 0, 1};
  }
  snow.StartSnow();
  td.platform.Delay(3000);
  snow.StopSnow();
  // Heap and page are copied here, as the live ones are compared with them after the pause.
  const Snowfall::SnowHeap heap = snow.snow_heap();
  const Page shown = Shown();
  EXPECT_LT(heap[110], 199);
  const std::int64_t changed = td.machine.front_end.frames_changed();
  const std::int64_t ticks = td.platform.bios_ticks();
  td.platform.Delay(3000);
  EXPECT_EQ(td.machine.front_end.frames_changed(), changed);
  // Shows that the timer went on ticking during the pause, so the still screen comes from StopSnow
  // and not from a clock that stood still.
  EXPECT_GT(td.platform.bios_ticks(), ticks + 50);
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(snow.snow_heap(), heap);

  snow.StartSnow();
  // Ticks are about 55 ms apart, so 60 ms contain at least one; the check below expects exactly
  // one.
  td.platform.Delay(60);
  snow.StopSnow();
  EXPECT_EQ(td.machine.front_end.frames_changed(), changed + 1);
  // The first frame of the second run stands on the heap of the first.
  for (int x = 100; x < 120; ++x) {
    EXPECT_LE(snow.snow_heap()[x], heap[x]);
    // Row 199 is white only beneath a top that has risen above it; a heap started afresh would
    // show grey 254 here.
    EXPECT_EQ(Pixel(Shown(), x, 199), kWhite);
  }
}

}  // namespace
}  // namespace yule
