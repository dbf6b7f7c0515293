#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/halt.h"
#include "platform/platform.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestMachine;

TEST(MachineTimingTest, InstantsComeExactlyFromTheirIndex) {
  EXPECT_EQ(MachineTiming::RefreshInstant(1), 14268123);
  EXPECT_EQ(MachineTiming::RefreshInstant(70), 998768619);
  EXPECT_EQ(MachineTiming::TickInstant(1), 54925401);
  EXPECT_EQ(MachineTiming::TickInstant(18), 988657220);
  // Ten minutes of refreshes: no drift from adding a rounded period.
  EXPECT_EQ(MachineTiming::RefreshInstant(42052), 600003114200);
  for (std::int64_t k : {0, 1, 2, 69, 70, 12345}) {
    Nanos at = MachineTiming::RefreshInstant(k);
    EXPECT_EQ(MachineTiming::RefreshIndexAt(at), k);
    EXPECT_EQ(MachineTiming::RefreshIndexAt(at - 1), k == 0 ? 0 : k - 1);
    Nanos tick = MachineTiming::TickInstant(k);
    EXPECT_EQ(MachineTiming::TickIndexAt(tick), k);
  }
}

// Records each run; the first run takes `first_run_ms`, later ones
// `busy_ms`.
class CountingHandler : public TimerHandler {
 public:
  CountingHandler(Platform& platform, int busy_ms, int first_run_ms = -1)
      : platform_(platform),
        busy_ms_(busy_ms),
        first_run_ms_(first_run_ms < 0 ? busy_ms : first_run_ms) {}
  void OnTick() override {
    ++depth_;
    max_depth_ = std::max(max_depth_, depth_);
    times_.push_back(platform_.now());
    int busy = times_.size() == 1 ? first_run_ms_ : busy_ms_;
    if (busy > 0) platform_.Delay(busy);
    --depth_;
  }
  const std::vector<Nanos>& times() const { return times_; }
  int max_depth() const { return max_depth_; }

 private:
  Platform& platform_;
  int busy_ms_;
  int first_run_ms_;
  int depth_ = 0;
  int max_depth_ = 0;
  std::vector<Nanos> times_;
};

TEST(MachineTickTest, TicksArriveAtTheirInstantsDuringAWait) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  CountingHandler handler(platform, 0);
  platform.SetTimerVector(&handler);
  platform.Delay(1000);
  ASSERT_EQ(handler.times().size(), 18u);
  for (int j = 1; j <= 18; ++j) {
    EXPECT_EQ(handler.times()[j - 1], MachineTiming::TickInstant(j));
  }
  EXPECT_EQ(platform.now(), 1000 * kMillisecond);
}

TEST(MachineTickTest, AHandlerIsNeverNestedEvenWhenItWaits) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  CountingHandler handler(platform, 40);
  platform.SetTimerVector(&handler);
  platform.Delay(1000);
  EXPECT_EQ(handler.max_depth(), 1);
  EXPECT_EQ(handler.times().size(), 18u);
  EXPECT_EQ(platform.ticks_lost(), 0);
}

TEST(MachineTickTest, ATickDueDuringAHandlerIsHeldAndOthersAreLost) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  // The first run takes 130 ms: ticks 2 and 3 fall due meanwhile; one of
  // them runs right after it, the other is lost.
  CountingHandler handler(platform, 0, 130);
  platform.SetTimerVector(&handler);
  platform.Delay(200);
  ASSERT_EQ(handler.times().size(), 2u);
  EXPECT_EQ(handler.times()[0], MachineTiming::TickInstant(1));
  EXPECT_EQ(handler.times()[1], handler.times()[0] + 130 * kMillisecond);
  EXPECT_EQ(platform.ticks_lost(), 1);
}

TEST(MachineTickTest, ATickHeldByAGuardRunsWhenTheGuardEnds) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  CountingHandler handler(platform, 0);
  platform.SetTimerVector(&handler);
  {
    Platform::TickHold hold(platform);
    platform.WaitRetrace();
    for (int i = 0; i < 200; ++i) platform.ChargePagePass();  // 200 ms
    EXPECT_TRUE(handler.times().empty());
  }
  ASSERT_EQ(handler.times().size(), 1u);
  EXPECT_EQ(handler.times()[0], platform.now());
  EXPECT_EQ(platform.ticks_lost(), 2);  // ticks 1 to 3 fell due; 3 ran
}

TEST(MachineRetraceTest, RetraceWindowOpensAtEveryRefreshFor64Microseconds) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  platform.WaitRetrace();  // time 0 is itself a refresh instant
  EXPECT_EQ(platform.now(), 0);
  platform.Delay(1);  // outside the window now
  platform.WaitRetrace();
  EXPECT_EQ(platform.now(), MachineTiming::RefreshInstant(1));
  int polls = 0;
  while (platform.InRetrace()) ++polls;
  EXPECT_EQ(polls, 64);
  EXPECT_EQ(platform.now(),
            MachineTiming::RefreshInstant(1) + 65 * kMicrosecond);
  platform.WaitRetrace();
  EXPECT_EQ(platform.now(), MachineTiming::RefreshInstant(2));
}

TEST(MachineRetraceTest, WaitRetraceInsideTheWindowDoesNotMoveTheClock) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  platform.Delay(20);
  platform.WaitRetrace();
  Nanos at = platform.now();
  platform.WaitRetrace();
  platform.WaitRetrace();
  EXPECT_EQ(platform.now(), at);
}

TEST(MachineKeyboardTest, PlainKeysGiveTheirCodeExtendedKeysZeroThenScan) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  EXPECT_TRUE(platform.PushKey(BiosKey::Plain('a')));
  EXPECT_TRUE(platform.PushKey(BiosKey::Extended(45)));
  EXPECT_TRUE(platform.KeyPressed());
  EXPECT_EQ(platform.ReadKey(), 'a');
  EXPECT_TRUE(platform.KeyPressed());
  EXPECT_EQ(platform.ReadKey(), 0);
  EXPECT_TRUE(platform.KeyPressed());  // the scan code is still to come
  EXPECT_EQ(platform.ReadKey(), 45);
  EXPECT_FALSE(platform.KeyPressed());
}

TEST(MachineKeyboardTest, TheBufferHoldsFifteenKeys) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  for (int i = 0; i < 15; ++i)
    EXPECT_TRUE(platform.PushKey(BiosKey::Plain('a' + i)));
  EXPECT_FALSE(platform.PushKey(BiosKey::Plain('z')));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(platform.ReadKey(), 'a' + i);
  EXPECT_FALSE(platform.KeyPressed());
}

TEST(MachineKeyboardTest, AKeyTestCostsTenMicrosecondsAndPollingJumpsToEvents) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  platform.Delay(1);
  Nanos start = platform.now();
  // A few tests in a row, as scenes make between frames, cost 10 us each.
  for (int i = 1; i < Platform::kPollingLoopTests; ++i) {
    EXPECT_FALSE(platform.KeyPressed());
    EXPECT_EQ(platform.now(), start + i * 10 * kMicrosecond);
  }
  // A loop of nothing but tests goes straight to the next event, here the
  // next refresh instant.
  EXPECT_FALSE(platform.KeyPressed());
  EXPECT_EQ(platform.now(), MachineTiming::RefreshInstant(1));
  EXPECT_FALSE(platform.KeyPressed());
  EXPECT_EQ(platform.now(), MachineTiming::RefreshInstant(2));
}

TEST(MachineKeyboardTest, AnyOtherCallEndsAPollingLoop) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  for (int i = 0; i < 20; ++i) {
    Nanos before = platform.now();
    EXPECT_FALSE(platform.KeyPressed());
    EXPECT_EQ(platform.now(), before + 10 * kMicrosecond);
    platform.InRetrace();
  }
}

TEST(MachineKeyboardTest, AScheduledKeyEndsAPollingLoopAtItsInstant) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  machine.front_end.ScheduleKey(3 * kSecond, BiosKey::Plain(27));
  int tests = 0;
  while (!platform.KeyPressed()) ++tests;
  EXPECT_EQ(platform.now(), 3 * kSecond + 10 * kMicrosecond);
  // One pass per event (refreshes and ticks), not one per 10 us.
  EXPECT_LT(tests, 210 + 55 + 2 * Platform::kPollingLoopTests);
  EXPECT_EQ(platform.ReadKey(), 27);
}

TEST(MachineKeyboardTest, AQuitRequestActsAsEscHeldDown) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  platform.RequestQuit();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(platform.KeyPressed());
    EXPECT_EQ(platform.ReadKey(), 27);
  }
}

TEST(MachineHeapTest, AllocationBudgetEndsTheProgramWithHeapOverflow) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  platform.heap().set_allocation_budget(1);
  Block first = platform.AllocateBlock();
  ASSERT_TRUE(first);
  EXPECT_EQ(platform.heap().live_blocks(), 1);
  try {
    Block second = platform.AllocateBlock();
    FAIL() << "the second allocation must fail";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 203);
    EXPECT_EQ(halt.message, "Runtime error 203: heap overflow");
  }
  first.reset();
  EXPECT_EQ(platform.heap().live_blocks(), 0);
}

TEST(MachineHaltTest, HaltRestoresTheTimerVectorFirst) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  CountingHandler handler(platform, 0);
  platform.SetTimerVector(&handler);
  EXPECT_THROW(platform.RuntimeError(2, "TREEPIC.IMG"), ProgramHalt);
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
}

TEST(MachinePresentTest, EveryRefreshInGraphicsModeIsPresentedOnce) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  std::vector<std::int64_t> refreshes;
  std::vector<bool> changed;
  machine.front_end.set_frame_observer([&](const Frame& frame) {
    refreshes.push_back(frame.refresh);
    changed.push_back(frame.changed());
  });
  platform.Delay(100);  // text mode: nothing shown
  EXPECT_TRUE(refreshes.empty());
  platform.SetGraphicsMode();
  platform.Delay(50);
  platform.VideoMemory()[5] = 9;
  platform.Delay(50);
  ASSERT_EQ(refreshes.size(), 7u);
  EXPECT_EQ(refreshes.front(), 8);
  EXPECT_EQ(refreshes.back(), 14);
  EXPECT_EQ(changed,
            (std::vector<bool>{true, false, false, true, false, false, false}));
}

TEST(MachinePresentTest, AFrameSaysWhereItDiffersFromTheOneBefore) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  std::vector<PixelRect> changes;
  machine.front_end.set_frame_observer(
      [&](const Frame& frame) { changes.push_back(frame.change); });
  Page& page = platform.VideoMemory();
  struct Step {
    std::function<void()> draw;
    PixelRect want;
  };
  const std::vector<Step> steps = {
      {[] {}, kWholeScreen},  // the first frame of the mode
      {[&] { page[3 * kScreenWidth + 7] = 1; }, PixelRect{7, 3, 8, 4}},
      {[] {}, PixelRect{}},
      {[&] { page[3 * kScreenWidth + 7] = 1; }, PixelRect{}},
      {[&] {
         page[10] = 2;
         page[kPageSize - 1] = 2;
       },
       PixelRect{10, 0, kScreenWidth, kScreenHeight}},
      {[&] {
         platform.DacSetWriteIndex(200);  // an entry no pixel uses
         platform.DacWrite(1);
       },
       kWholeScreen},
  };
  platform.SetGraphicsMode();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].draw();
    const std::size_t before = changes.size();
    platform.Delay(15);  // one refresh instant or two
    ASSERT_GT(changes.size(), before) << i;
    EXPECT_EQ(changes[before], steps[i].want) << i;
  }
}

TEST(MachinePresentTest, AFrameNamesTheSceneWhoseDrawingItShows) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  std::vector<std::string> scenes;
  machine.front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.changed()) scenes.emplace_back(frame.scene);
  });
  platform.NotifyScene("tree");
  platform.SetGraphicsMode();
  platform.Delay(20);
  // The tree's last change, a colour, is still to be shown when the outline
  // begins.
  platform.DacSetWriteIndex(1);
  platform.DacWrite(5);
  platform.NotifyScene("outline");
  platform.Delay(20);
  platform.VideoMemory()[0] = 1;
  platform.Delay(20);
  EXPECT_EQ(scenes, (std::vector<std::string>{"tree", "tree", "outline"}));
}

TEST(MachineRandomTest, SeededFromTheEmulatedTimeOfDayAndReproducible) {
  std::vector<int> first;
  std::vector<int> second;
  for (std::vector<int>* out : {&first, &second}) {
    TestMachine machine;
    machine.platform->Randomize();
    for (int i = 0; i < 100; ++i) {
      int value = machine.platform->Random(640);
      EXPECT_GE(value, 0);
      EXPECT_LT(value, 640);
      out->push_back(value);
    }
  }
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace yule
