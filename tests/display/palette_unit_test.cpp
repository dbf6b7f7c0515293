#include "display/palette_unit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;

std::vector<int> Entry(const PaletteTable& table, int index) {
  return {table[index * 3], table[index * 3 + 1], table[index * 3 + 2]};
}

// Runs the emulated clock up to and including tick `j`.
void RunUntilTick(Platform& platform, int j) {
  platform.Delay(static_cast<int>(
      (MachineTiming::TickInstant(j) - platform.now()) / kMillisecond + 1));
}

TEST(PaletteUnitTest, TimerFadeDimsEveryEntryButTheSparedOneByOnePerTick) {
  TestDisplay t;
  t.palette.SetColor(10, 10, 0, 63);
  t.palette.SetColor(250, 0, 63, 0);
  t.palette.SetColor(251, 1, 1, 1);
  t.palette.InstallTimerFade();
  t.palette.set_fade_stage(1);
  RunUntilTick(t.platform, 1);
  EXPECT_EQ(Entry(t.palette.Palette(), 10), (std::vector<int>{9, 0, 62}));
  EXPECT_EQ(Entry(t.palette.Palette(), 251), (std::vector<int>{0, 0, 0}));
  RunUntilTick(t.platform, 10);
  EXPECT_EQ(Entry(t.palette.Palette(), 10), (std::vector<int>{0, 0, 53}));
  EXPECT_EQ(Entry(t.palette.Palette(), 250), (std::vector<int>{0, 63, 0}));
  // Each tick uploads: the DAC shows the dimmed palette.
  EXPECT_EQ(Entry(t.platform.dac(), 10), (std::vector<int>{0, 0, 53}));
  t.palette.RemoveTimerFade();
  EXPECT_EQ(t.platform.GetTimerVector(), t.platform.BiosTimerHandler());
}

TEST(PaletteUnitTest, TimerFadeWithStageZeroOrTwoOnlyUploads) {
  for (std::uint16_t stage : {0, 2}) {
    TestDisplay t;
    t.palette.Palette()[30] = 40;  // changed without an upload of its own
    t.palette.InstallTimerFade();
    t.palette.set_fade_stage(stage);
    RunUntilTick(t.platform, 3);
    EXPECT_EQ(t.palette.Palette()[30], 40);
    EXPECT_EQ(t.platform.dac()[30], 40);
    // The BIOS clock still counts: TimerFade calls the saved handler first.
    EXPECT_EQ(t.platform.bios_ticks(), 3);
    t.palette.RemoveTimerFade();
  }
}

TEST(PaletteUnitTest, SetColorWaitsForTheRetraceThenWritesIndexAndComponents) {
  TestDisplay t;
  t.platform.Delay(2);
  t.palette.SetColor(15, 63, 63, 63);
  EXPECT_EQ(Entry(t.palette.Palette(), 15), (std::vector<int>{63, 63, 63}));
  EXPECT_EQ(Entry(t.platform.dac(), 15), (std::vector<int>{63, 63, 63}));
  // The wait, then four DAC writes of 1 us each.
  EXPECT_EQ(t.platform.now(),
            MachineTiming::RefreshInstant(1) + 4 * kMicrosecond);
}

TEST(PaletteUnitTest, UploadPaletteWritesTheIndexBeforeItsRetraceWait) {
  TestDisplay t;
  t.platform.Delay(2);
  t.palette.Palette()[767] = 21;
  t.palette.UploadPalette();
  EXPECT_EQ(t.platform.dac()[767], 21);
  EXPECT_EQ(t.platform.now(),
            MachineTiming::RefreshInstant(1) + 768 * kMicrosecond);
}

TEST(PaletteUnitTest, ATickNeverSplitsAMainLineDacSequence) {
  TestDisplay t;
  t.palette.InstallTimerFade();
  // Start an upload just before tick 1 falls due: the tick waits until the
  // 768 components are written.
  t.platform.Delay(54);
  std::int64_t ticks = t.platform.bios_ticks();
  t.palette.Palette()[0] = 5;
  t.palette.UploadPalette();
  EXPECT_EQ(t.platform.bios_ticks(), ticks + 1);
  EXPECT_EQ(t.platform.dac()[0], 5);
  t.palette.RemoveTimerFade();
}

TEST(PaletteUnitTest, FadeToBlackTakesSixtyFourStepsOneRefreshApart) {
  TestDisplay t;
  t.palette.SetColor(1, 63, 1, 32);
  t.platform.Delay(20);  // the new colour is on screen
  std::vector<std::int64_t> refreshes;
  std::vector<int> reds;
  std::vector<int> blues;
  std::vector<int> greens;
  t.machine.front_end.set_frame_observer([&](const Frame& frame) {
    if (!frame.changed()) return;
    refreshes.push_back(frame.refresh);
    reds.push_back(frame.picture.dac[3]);
    greens.push_back(frame.picture.dac[4]);
    blues.push_back(frame.picture.dac[5]);
  });
  t.palette.FadeToBlack();
  // Level 63 replaces the mode set's default colours with the palette; each
  // later level changes the red.
  ASSERT_EQ(refreshes.size(), 64u);
  for (std::size_t i = 1; i < refreshes.size(); ++i) {
    EXPECT_EQ(refreshes[i], refreshes[i - 1] + 1);
  }
  EXPECT_EQ(reds[0], 63);
  EXPECT_EQ(reds[1], 62);
  EXPECT_EQ(reds.back(), 0);
  EXPECT_EQ(greens[0], 1);  // 1 at level 63, 0 from level 62 on
  EXPECT_EQ(greens[1], 0);
  EXPECT_EQ(blues[63 - 32], 16);  // 32 at level 32 is 16
  for (std::uint8_t c : t.palette.Palette()) ASSERT_EQ(c, 0);
}

TEST(PaletteUnitTest, FadeToBlackOnABlackPaletteStillMakesEveryStep) {
  TestDisplay t;
  t.platform.Delay(1);
  Nanos start = t.platform.now();
  t.palette.FadeToBlack();
  // 64 steps, each ending on the next retrace after a 10 ms wait.
  std::int64_t k = MachineTiming::RefreshIndexAt(start);
  EXPECT_GE(t.platform.now(), MachineTiming::RefreshInstant(k + 64));
  EXPECT_LT(t.platform.now(), MachineTiming::RefreshInstant(k + 66));
}

}  // namespace
}  // namespace yule
