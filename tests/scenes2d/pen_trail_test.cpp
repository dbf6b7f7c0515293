/*
 * Runs the pen trail scene on a simulated display and checks its path, states, timing, drawing and
 * erasing against exact numbers. The fixture's tests go through Step, which takes one step and
 * compares ring, clock and video memory before and after it; RunAll repeats that until the scene
 * reports kFinished. The tests below the fixture call RunPenTrail instead, so its colour set-up,
 * its key tests and its total time are covered too. Points live in a ring with the newest at the
 * head and the oldest at the tail, so the numbers for erasing follow from both the path and the
 * ring size.
 */
#include "scenes2d/pen_trail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;

// A step adds one path point, except for a single step that adds two, which is why 328 steps give
// the 329 points expected below.
constexpr int kSteps = 328;
// Must be neither 0 nor one of the pen colours 251 to 255. Step recognises erasing by pixels that
// turn from nonzero to 0, and ink on a backdrop of its own colour would not count as a change.
constexpr std::uint8_t kBackdrop = 7;

int PixelsDiffering(const Page& a, const Page& b) {
  int count = 0;
  for (int i = 0; i < kPageSize; ++i) count += a[i] != b[i];
  return count;
}

std::uint8_t At(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// Drives the scene step by step and records what each step did.
struct StepRecord {
  std::vector<PenPoint> added;  // in the order of the advances
  std::int16_t state_after = 0;
  Nanos duration = 0;
  int pixels_changed = 0;
  bool erased = false;  // some pixel turned to colour 0
};

class PenTrailTest : public ::testing::Test {
 protected:
  PenTrailTest() : pen(t.display) {
    t.screen.VideoMemory().fill(kBackdrop);
    pen.InitPenTrail();
  }

  StepRecord Step() {
    StepRecord record;
    // A copy, because the step draws into this same page; a reference would compare the page with
    // itself.
    const Page before = t.screen.VideoMemory();
    const std::uint8_t head = pen.PenHead();
    const Nanos start = t.platform.now();
    pen.TakeStep();
    record.duration = t.platform.now() - start;
    record.state_after = pen.PenState();
    // Reads the slots after the old head up to and including the new one, wrapping at the end of
    // the ring: going from head 192 to head 0 reads slot 0 alone. The exit test follows the read,
    // so a step that left the head where it was would record the whole ring.
    for (int i = (head + 1) % PenTrail::kRingSize;;
         i = (i + 1) % PenTrail::kRingSize) {
      record.added.push_back(pen.PenRing()[i]);
      if (i == pen.PenHead()) break;
    }
    const Page& after = t.screen.VideoMemory();
    record.pixels_changed = PixelsDiffering(before, after);
    for (int i = 0; i < kPageSize; ++i) {
      if (after[i] == 0 && before[i] != 0) record.erased = true;
    }
    return record;
  }

  // Records of steps 1 .. kSteps (index 0 unused).
  std::vector<StepRecord> RunAll() {
    std::vector<StepRecord> records(1);
    while (pen.PenState() != PenTrail::kFinished) {
      records.push_back(Step());
      // Gives up after one step too many, so a scene that misses its end fails the size check in
      // the tests instead of looping forever.
      if (records.size() > kSteps + 1) break;
    }
    return records;
  }

  // Declared before pen, since members are built in this order and the constructor passes
  // t.display on to pen.
  TestDisplay t;
  PenTrail pen;
};

TEST_F(PenTrailTest, FirstStepDrawsNothingAndSecondDrawsFivePixels) {
  const Page start = t.screen.VideoMemory();
  EXPECT_EQ(Step().pixels_changed, 0);
  const StepRecord second = Step();
  EXPECT_EQ(second.pixels_changed, 5);
  for (int k = 0; k < 5; ++k) {
    // The stroke is one column wide and five rows high, with one colour to each row: 251 at row
    // 188 down to 255 at row 192.
    EXPECT_EQ(At(t.screen.VideoMemory(), 2, 188 + k), 251 + k) << k;
  }
  EXPECT_EQ(PixelsDiffering(start, t.screen.VideoMemory()), 5);
}

TEST_F(PenTrailTest, InitSetsTheRingAndThePenColours) {
  for (const PenPoint& p : pen.PenRing()) EXPECT_EQ(p, (PenPoint{26, 147}));
  // Slots 192 and 0 are neighbours in this ring of 193, so the first advance wraps and writes slot
  // 0.
  EXPECT_EQ(pen.PenHead(), 192);
  EXPECT_EQ(pen.PenTail(), 0);
  EXPECT_EQ(pen.PenX(), 26);
  EXPECT_EQ(pen.PenY(), 147);
  EXPECT_EQ(pen.PenAngle(), -180);
  const std::vector<std::uint8_t> colours = {60, 0,  0, 60, 45, 45, 60, 0,
                                             0,  40, 0, 0,  30, 0,  0};
  const PaletteTable& palette = t.palette.Palette();
  // Entries 251 to 255 are the last five of the table, so reading from 251 * 3 to the end gives
  // exactly 15 components.
  EXPECT_EQ(std::vector<std::uint8_t>(palette.begin() + 251 * 3, palette.end()),
            colours);
  const PaletteTable& dac = t.platform.dac();
  EXPECT_EQ(std::vector<std::uint8_t>(dac.begin() + 251 * 3, dac.end()),
            colours);
}

TEST_F(PenTrailTest, PathPointsFollowTheSixPieces) {
  const std::vector<StepRecord> records = RunAll();
  ASSERT_EQ(records.size(), kSteps + 1u);
  std::vector<PenPoint> path;
  for (std::size_t n = 1; n < records.size(); ++n) {
    path.insert(path.end(), records[n].added.begin(), records[n].added.end());
  }
  // The pieces have 139, 8, 68, 35, 68 and 11 points, which add up to 329.
  ASSERT_EQ(path.size(), 329u);
  // The wave: indices 0..138.
  EXPECT_EQ(path[0], (PenPoint{27, 148}));
  EXPECT_EQ(path[1], (PenPoint{28, 148}));
  EXPECT_EQ(path[2], (PenPoint{29, 147}));
  for (int x : {45, 90, 135}) EXPECT_EQ(path[x - 27], (PenPoint(x, 150))) << x;
  for (int i = 0; i < 139; ++i) {
    EXPECT_EQ(path[i].x, 27 + i);
    EXPECT_GE(path[i].y, 147);
    EXPECT_LE(path[i].y, 153);
  }
  EXPECT_EQ(path[138], (PenPoint{165, 147}));
  const std::vector<PenPoint> rise = {{164, 146}, {165, 143}, {166, 138},
                                      {167, 131}, {168, 122}, {169, 111},
                                      {170, 98},  {171, 83}};
  EXPECT_EQ(std::vector<PenPoint>(path.begin() + 139, path.begin() + 147),
            rise);
  // The loop has 68 points, indices 147 to 214. From -176 to 92 degrees is 268 degrees over 67
  // intervals, or 4 degrees a point; the left loop covers 94 to 362 in the same way.
  EXPECT_EQ(path[147], (PenPoint{172, 82}));   // right loop at -176 degrees
  EXPECT_EQ(path[214], (PenPoint{191, 103}));  // ... and at 92
  // A level run to the left: 35 points from x 190 down to x 156, all at y 103.
  for (int i = 215; i < 250; ++i) {
    EXPECT_EQ(path[i], (PenPoint(190 - (i - 215), 103))) << i;
  }
  EXPECT_EQ(path[250], (PenPoint{159, 103}));  // left loop at 94 degrees
  EXPECT_EQ(path[317], (PenPoint{180, 84}));   // ... and at 362
  const std::vector<PenPoint> drop = {
      {181, 95},  {182, 98},  {183, 102}, {184, 106}, {185, 111}, {186, 115},
      {187, 120}, {188, 125}, {189, 130}, {190, 136}, {191, 142}};
  EXPECT_EQ(std::vector<PenPoint>(path.begin() + 318, path.end()), drop);
}

TEST_F(PenTrailTest, StatesChangeOnTheirSteps) {
  std::map<int, int> changes;  // step -> new state
  std::int16_t state = 0;
  const std::vector<StepRecord> records = RunAll();
  for (std::size_t n = 1; n < records.size(); ++n) {
    if (records[n].state_after != state) {
      state = records[n].state_after;
      changes[static_cast<int>(n)] = state;
    }
  }
  // The states last 139, 7, 68, 35, 68 and 11 steps. Set against the points of each piece, only
  // the rise differs: its 8 points are all in the ring by step 146, because one step up to there
  // added two.
  EXPECT_EQ(changes,
            (std::map<int, int>{
                {139, 1}, {146, 2}, {214, 3}, {249, 4}, {317, 5}, {328, 6}}));
  EXPECT_EQ(pen.PenBarStart(), 191);
  EXPECT_EQ(pen.PenAngle(), 362);
  // With 329 points written into 193 slots, the oldest one left is path[136], whose x is 27 + 136
  // = 163.
  EXPECT_EQ(pen.PenRing()[pen.PenTail()], (PenPoint{163, 148}));
  EXPECT_EQ(pen.PenRing()[pen.PenHead()], (PenPoint{191, 142}));
  EXPECT_EQ(pen.PenX(), 191);
  // Still the y of the left loop's last point, (180, 84), although the head has come down to 142.
  // In the last piece PenY does not tell where the newest point is.
  EXPECT_EQ(pen.PenY(), 84);
}

TEST_F(PenTrailTest, TheRiseWaitsTwentyMillisecondsAndTheRestTen) {
  const std::vector<StepRecord> records = RunAll();
  std::vector<int> long_steps;
  int short_steps = 0;
  for (std::size_t n = 1; n < records.size(); ++n) {
    if (records[n].duration == 20 * kMillisecond) {
      long_steps.push_back(static_cast<int>(n));
    } else {
      EXPECT_EQ(records[n].duration, 10 * kMillisecond) << n;
      ++short_steps;
    }
  }
  EXPECT_EQ(short_steps, 321);
  EXPECT_EQ(long_steps, (std::vector<int>{140, 141, 142, 143, 144, 145, 146}));
}

TEST_F(PenTrailTest, MarkIsDrawnOnceWhereTheRiseMeetsTheRightLoop) {
  // Takes steps 1 to 146, so that the next one is the first step of the right loop.
  for (int n = 1; n < 147; ++n) Step();
  EXPECT_FALSE(pen.PenMarkDrawn());
  EXPECT_EQ(pen.PenRing()[pen.PenHead()], (PenPoint{171, 83}));
  const Page before = t.screen.VideoMemory();
  const StepRecord mark_step = Step();
  EXPECT_TRUE(pen.PenMarkDrawn());
  const Page& screen = t.screen.VideoMemory();
  // Each line's foot, from (143, 137) to (147, 141) on the screen.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(At(screen, 143 + k, 137 + k), 251 + k) << k;
  }
  int changed = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (At(screen, x, y) == At(before, x, y)) continue;
      ++changed;
      EXPECT_GE(x, 143);
      EXPECT_LE(x, 150);
      EXPECT_GE(y, 114);
      EXPECT_LE(y, 141);
      // Every changed pixel must hold a pen colour, so the mark only adds ink and erases nothing.
      EXPECT_GE(At(screen, x, y), 251);
    }
  }
  EXPECT_EQ(changed, mark_step.pixels_changed);
  EXPECT_GT(changed, 100);
  // The segments whose older points are (171, 83), (172, 82), (172, 80),
  // (172, 79) and (173, 77) are left out.
  for (int n = 148; n <= 152; ++n) EXPECT_EQ(Step().pixels_changed, 0) << n;
  EXPECT_GT(Step().pixels_changed, 0);
  while (pen.PenState() != PenTrail::kFinished) {
    const Page previous = t.screen.VideoMemory();
    Step();
    // This is the last foot pixel of the mark, and no later step may touch it.
    EXPECT_EQ(At(t.screen.VideoMemory(), 147, 141), At(previous, 147, 141));
  }
}

TEST_F(PenTrailTest, ErasingStartsOnStep192And137SegmentsAreErased) {
  const std::vector<StepRecord> records = RunAll();
  std::vector<int> erasing;
  for (std::size_t n = 1; n < records.size(); ++n) {
    if (records[n].erased) erasing.push_back(static_cast<int>(n));
  }
  ASSERT_FALSE(erasing.empty());
  // By step 192 the extra point has been added too, so 193 points are written and the last slot
  // holding the starting point has been replaced.
  EXPECT_EQ(erasing.front(), 192);
  EXPECT_EQ(erasing.size(), 137u);
  // First step 192, last step 328 and a count of 137 together mean that no step in between goes
  // without erasing.
  EXPECT_EQ(erasing.back(), 328);
  const Page& screen = t.screen.VideoMemory();
  // The wave is wiped up to screen column 138; its last two segments stay.
  for (int y = 186; y < kScreenHeight; ++y) {
    for (int x = 0; x < 138; ++x) EXPECT_LT(At(screen, x, y), 251) << x << y;
  }
  for (int x : {139, 140}) {
    int ink = 0;
    for (int y = 185; y <= 195; ++y) ink += At(screen, x, y) >= 251;
    EXPECT_GE(ink, 5) << x;
  }
}

// Moves the clock to a refresh instant, so that colour writes wait for nothing.
Nanos StartOfRetrace(Platform& platform) {
  platform.WaitRetrace();
  while (platform.InRetrace()) {
  }
  platform.WaitRetrace();
  return platform.now();
}

TEST(PenTrailSceneTest, TakesItsWaitsAndNothingElseOnTheClock) {
  TestDisplay t;
  const Nanos start = StartOfRetrace(t.platform);
  PenTrail pen(t.display);
  pen.RunPenTrail();
  EXPECT_EQ(pen.PenState(), PenTrail::kFinished);
  // Five colours of four DAC writes, 321 waits of 10 ms and 7 of 20 ms, and
  // a key test after every step but the last, which ends the path.
  EXPECT_EQ(t.platform.now() - start,
            5 * 4 * Platform::kDacWriteCost + 321 * 10 * kMillisecond +
                7 * 20 * kMillisecond + (kSteps - 1) * Platform::kKeyTestCost);
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
}

TEST(PenTrailSceneTest, WaitingKeyEndsTheSceneAfterOneStepUnread) {
  TestDisplay t;
  // Due at time 0, so the key is already waiting when the scene begins, yet one full step is still
  // taken before the first key test.
  t.machine.front_end.ScheduleKey(0, BiosKey::Plain('a'));
  const Nanos start = StartOfRetrace(t.platform);
  PenTrail pen(t.display);
  pen.RunPenTrail();
  EXPECT_EQ(pen.PenState(), 0);
  EXPECT_EQ(pen.PenRing()[pen.PenHead()], (PenPoint{27, 148}));
  EXPECT_EQ(pen.PenHead(), 0);
  EXPECT_TRUE(std::all_of(t.screen.VideoMemory().begin(),
                          t.screen.VideoMemory().end(),
                          [](std::uint8_t p) { return p == 0; }));
  EXPECT_EQ(t.palette.Palette()[252 * 3 + 1], 45);
  EXPECT_EQ(t.platform.now() - start, 5 * 4 * Platform::kDacWriteCost +
                                          10 * kMillisecond +
                                          Platform::kKeyTestCost);
  ASSERT_TRUE(t.platform.KeyPressed());
  EXPECT_EQ(t.platform.ReadKey(), 'a');
}

TEST(PenTrailSceneTest, KeyDuringAStepEndsTheSceneAfterThatStep) {
  TestDisplay t;
  const Nanos start = StartOfRetrace(t.platform);
  // Holds for the first 100 steps, since the 20 ms waits begin only at step 140. The 20
  // microseconds added below stand for the five colours of four DAC writes that come before step
  // 1.
  const Nanos step = 10 * kMillisecond + Platform::kKeyTestCost;
  // Halfway through the wait of step 101.
  t.machine.front_end.ScheduleKey(
      start + 20 * kMicrosecond + 100 * step + 5 * kMillisecond,
      BiosKey::Extended(45));
  PenTrail pen(t.display);
  pen.RunPenTrail();
  EXPECT_EQ(pen.PenState(), 0);
  EXPECT_EQ(pen.PenX(), 26 + 101);
  ASSERT_TRUE(t.platform.KeyPressed());
  // An extended key is read as two values, first 0 and then its code.
  EXPECT_EQ(t.platform.ReadKey(), 0);
  EXPECT_EQ(t.platform.ReadKey(), 45);
}

}  // namespace
}  // namespace yule
