#include "hosts/pacing/real_time_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace yule {
namespace {

constexpr Nanos kMs = kMillisecond;

TEST(RealTimePacerTest, SleepsOnlyWhenMoreThanTheLeadAhead) {
  RealTimePacer pacer;
  // The first call ties emulated 0 to real 500 ms.
  EXPECT_EQ(pacer.SleepNeeded(0, 500 * kMs), 0);
  EXPECT_EQ(pacer.origin(), 500 * kMs);
  EXPECT_EQ(pacer.SleepNeeded(10 * kMs, 500 * kMs), 10 * kMs);
  EXPECT_EQ(pacer.SleepNeeded(10 * kMs, 508 * kMs), 2 * kMs);
  EXPECT_EQ(pacer.SleepNeeded(10 * kMs, 509 * kMs), 0);  // 1 ms ahead: go on
  EXPECT_EQ(pacer.SleepNeeded(10 * kMs, 520 * kMs), 0);
  EXPECT_EQ(pacer.rebases(), 0);
}

TEST(RealTimePacerTest, ASmallLagIsMadeUpAndALargeOneMovesTheOrigin) {
  RealTimePacer pacer;
  pacer.SleepNeeded(0, 0);
  // 50 ms behind: no sleep, the origin stays, the clock catches up.
  EXPECT_EQ(pacer.SleepNeeded(100 * kMs, 150 * kMs), 0);
  EXPECT_EQ(pacer.origin(), 0);
  EXPECT_EQ(pacer.SleepNeeded(160 * kMs, 150 * kMs), 10 * kMs);
  // A stopped process: 2 s behind. The origin moves, so the show goes on at
  // its pace from here instead of running free for 2 s.
  EXPECT_EQ(pacer.SleepNeeded(200 * kMs, 2200 * kMs), 0);
  EXPECT_EQ(pacer.rebases(), 1);
  EXPECT_EQ(pacer.origin(), 2000 * kMs);
  EXPECT_EQ(pacer.SleepNeeded(214 * kMs, 2200 * kMs), 14 * kMs);
}

TEST(RealTimePacerTest, NoLookAtRealTimeWhileNoSleepCanBeDue) {
  RealTimePacer pacer;
  EXPECT_TRUE(pacer.MaySleep(0));
  pacer.SleepNeeded(0, 0);
  // In step: the next millisecond of emulated time cannot need a sleep.
  EXPECT_FALSE(pacer.MaySleep(1 * kMs));
  EXPECT_TRUE(pacer.MaySleep(1 * kMs + 1));
  // 30 ms behind at emulated 10 ms: quiet until 41 ms.
  pacer.SleepNeeded(10 * kMs, 40 * kMs);
  EXPECT_FALSE(pacer.MaySleep(41 * kMs));
  EXPECT_TRUE(pacer.MaySleep(41 * kMs + 1));
}

TEST(RealTimePacerTest, StoppedPacerNeverSleeps) {
  RealTimePacer pacer;
  pacer.SleepNeeded(0, 0);
  pacer.Stop();
  EXPECT_FALSE(pacer.MaySleep(10 * kSecond));
  EXPECT_EQ(pacer.SleepNeeded(10 * kSecond, 0), 0);
}

// A model of a scene on a slow host: every frame's work costs real time
// (some frames far more than their emulated share), the sleeps overshoot
// a little. The emulated clock stays close to real time and the scene's
// real length matches its emulated length.
TEST(RealTimePacerTest, ASceneKeepsItsPaceOnAFakeClock) {
  RealTimePacer pacer;
  Nanos real = 0;
  Nanos emulated = 0;
  Nanos worst = 0;
  std::srand(7);
  const Nanos frame = 14268 * kMicrosecond;
  for (int i = 0; i < 700; ++i) {
    // Drawing: 2 to 6 ms of real time, one frame in fifty takes 25 ms.
    real += (2 + std::rand() % 5) * kMs + (i % 50 == 49 ? 25 * kMs : 0);
    // Yield points through the frame, then the retrace wait.
    for (int step = 1; step <= 4; ++step) {
      emulated += frame / 4;
      while (pacer.MaySleep(emulated)) {
        const Nanos sleep = pacer.SleepNeeded(emulated, real);
        if (sleep == 0) break;
        real += sleep + 80 * kMicrosecond;  // the host wakes a little late
      }
      worst = std::max(worst, std::abs(pacer.origin() + emulated - real));
    }
  }
  EXPECT_EQ(pacer.rebases(), 0);
  // Only the 25 ms frames (with up to 6 ms of drawing) lag that far.
  EXPECT_LE(worst, 32 * kMs);
  EXPECT_NEAR(static_cast<double>(real), static_cast<double>(emulated),
              0.02 * static_cast<double>(emulated));
}

}  // namespace
}  // namespace yule
