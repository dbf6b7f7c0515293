#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "display/palette_unit.h"
#include "display/pictures.h"
#include "display/screen.h"
#include "hosts/window/pacing_clock.h"
#include "hosts/window/window_host.h"
#include "platform/folder_source.h"
#include "platform/platform.h"
#include "support/test_machine.h"

namespace yule {
namespace {

// Real time as a loaded host's would pass: the machine's work takes a
// tenth of the emulated time it covers (when the clock follows a machine),
// each sleep wakes kWakeLate after its time, and a key due meanwhile cuts a
// sleep short, as the window's input does.
class FakeClock : public PacingClock {
 public:
  static constexpr Nanos kSpeed = 10;
  static constexpr Nanos kWakeLate = 80 * kMicrosecond;

  void Follow(const Platform* machine) {
    machine_ = machine;
    worked_to_ = machine->now();
  }
  Nanos Now() override {
    ++looks_;
    if (machine_ != nullptr) {
      now_ += (machine_->now() - worked_to_) / kSpeed;
      worked_to_ = machine_->now();
    }
    return now_;
  }
  void SleepUntil(Nanos until, WindowLink& link) override {
    ++sleeps_;
    if (key_at_ && *key_at_ <= until) {
      now_ = std::max(now_, *key_at_);
      key_at_.reset();
      link.PushInput({.keys = {BiosKey::Plain('k')}, .quit = false});
      return;
    }
    now_ = std::max(now_, until) + kWakeLate;
  }

  // Real time as of the last look or sleep.
  Nanos now() const { return now_; }
  int looks() const { return looks_; }
  int sleeps() const { return sleeps_; }
  void PressKeyAt(Nanos real) { key_at_ = real; }

 private:
  const Platform* machine_ = nullptr;
  Nanos worked_to_ = 0;
  Nanos now_ = 0;
  int looks_ = 0;
  int sleeps_ = 0;
  std::optional<Nanos> key_at_;
};

// The window's machine side on SDL's dummy video driver, driven from the
// test's thread on the fake clock: no display, no real time.
class DummyWindow {
 public:
  explicit DummyWindow(const std::filesystem::path& data_dir = ".")
      : files_(data_dir) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    opened_ = host_.Open(&error);
    error_ = error;
    PlatformOptions options;
    options.files = &files_;
    options.out = &out_;
    options.err = &err_;
    platform_ = std::make_unique<Platform>(host_.front_end(), options);
    clock_.Follow(platform_.get());
  }
  ~DummyWindow() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  bool opened() const { return opened_; }
  const std::string& error() const { return error_; }
  SdlFrontEnd& front_end() { return host_.front_end(); }
  Platform& platform() { return *platform_; }
  FakeClock& clock() { return clock_; }

 private:
  FakeClock clock_;
  FolderSource files_;
  WindowHost host_{WindowHost::Options{.clock = &clock_}};
  std::ostringstream out_;
  std::ostringstream err_;
  std::unique_ptr<Platform> platform_;
  bool opened_ = false;
  std::string error_;
};

// Runs `scene` and checks that its real length matches its emulated length,
// that the emulated clock stayed within 2 ms of real time, and that busy
// loops, which poll every emulated microsecond, do not look at the clock at
// every poll.
template <typename Scene>
void ExpectRealTimePace(DummyWindow& window, Scene scene) {
  Platform& platform = window.platform();
  const Nanos emulated_start = platform.now();
  const Nanos real_start = window.clock().now();
  scene();
  const Nanos real = window.clock().now() - real_start;
  const Nanos emulated = platform.now() - emulated_start;
  ASSERT_GT(emulated, 500 * kMillisecond);
  EXPECT_NEAR(real, emulated, 2 * kMillisecond);
  EXPECT_LE(window.front_end().max_lead(), 2 * kMillisecond);
  EXPECT_LE(window.front_end().max_lag(), 2 * kMillisecond);
  EXPECT_EQ(window.front_end().pacer().rebases(), 0);
  EXPECT_GT(window.clock().sleeps(), 0);
  EXPECT_LT(window.clock().looks(), emulated / (100 * kMicrosecond));
}

TEST(SdlFrontEndPacingTest, TheTreeZoomRunsInRealTime) {
  DummyWindow window(testing::DataDir());
  if (!window.opened()) GTEST_SKIP() << window.error();
  Platform& platform = window.platform();
  if (!std::filesystem::exists(testing::DataDir() / "TREEPIC.IMG")) {
    GTEST_SKIP() << "no TREEPIC.IMG yet";
  }
  Screen screen(platform);
  PaletteUnit palette(platform);
  Pictures pictures(platform, screen, palette);
  screen.InitDisplay();
  screen.EnterGraphicsMode();
  pictures.LoadPicture("TREEPIC.IMG");
  ExpectRealTimePace(window, [&] { pictures.ZoomIn(230, 90, 60, 15, 200); });
}

TEST(SdlFrontEndPacingTest, AKeyPollingLoopSleepsToRealTime) {
  DummyWindow window;
  if (!window.opened()) GTEST_SKIP() << window.error();
  Platform& platform = window.platform();
  platform.SetGraphicsMode();
  // The letter viewer's loop: key tests and, now and then, a frame drawn.
  ExpectRealTimePace(window, [&] {
    int polls = 0;
    while (platform.now() < 1500 * kMillisecond) {
      if (platform.KeyPressed()) platform.ReadKey();
      if (++polls % 50 == 0) {
        platform.VideoMemory()[polls % kPageSize] ^= 1;
        platform.ChargePagePass();
      }
    }
  });
  EXPECT_FALSE(platform.quit_requested());
}

TEST(SdlFrontEndPacingTest, BusyRetraceWaitsRunInRealTime) {
  DummyWindow window;
  if (!window.opened()) GTEST_SKIP() << window.error();
  Platform& platform = window.platform();
  platform.SetGraphicsMode();
  ExpectRealTimePace(window, [&] {
    for (int frame = 0; frame < 70; ++frame) {
      while (platform.InRetrace()) {
      }
      while (!platform.InRetrace()) {
      }
      platform.VideoMemory()[frame] = static_cast<std::uint8_t>(frame);
      platform.Delay(frame % 7 == 0 ? 3 : 0);
    }
  });
}

// A key that arrives while the machine sleeps reaches it at once; the next
// poll sleeps on to the time the machine is at.
TEST(SdlFrontEndPacingTest, AKeyCutsASleepShort) {
  FakeClock clock;
  WindowLink link;
  SdlFrontEnd front_end(link, {.clock = &clock});
  EXPECT_TRUE(front_end.Poll(0).keys.empty());
  const Nanos frame = 14 * kMillisecond;
  clock.PressKeyAt(clock.now() + 5 * kMillisecond);
  const HostInput input = front_end.Poll(frame);
  ASSERT_EQ(input.keys.size(), 1u);
  EXPECT_EQ(input.keys[0].code, 'k');
  EXPECT_LT(clock.now(), front_end.pacer().origin() + 6 * kMillisecond);
  EXPECT_TRUE(front_end.Poll(frame).keys.empty());
  EXPECT_GE(clock.now(), front_end.pacer().origin() + frame);
  EXPECT_EQ(front_end.pacer().rebases(), 0);
}

}  // namespace
}  // namespace yule
