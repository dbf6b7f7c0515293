/*
 * Checks that emulated time keeps step with real time when a window host does the pacing. Each
 * test opens a DummyWindow, skips itself if that fails, prepares the screen and then hands a scene
 * to ExpectRealTimePace, which times it on both clocks. The scenes take different ways of passing
 * time: a picture zoom, a key polling loop and busy waits on the retrace. They really sleep, so a
 * heavily loaded computer can upset the results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "display/palette_unit.h"
#include "display/pictures.h"
#include "display/screen.h"
#include "platform/platform.h"
#include "platform/sdl/window_host.h"
#include "support/test_machine.h"

namespace yule {
namespace {

// The window's machine side on SDL's dummy video driver, driven from the
// test's thread: real pacing, no display.
class DummyWindow {
 public:
  explicit DummyWindow(const std::filesystem::path& data_dir = ".") {
    // Has to come before Open, which starts the video driver. The override priority makes it win
    // over an SDL_VIDEODRIVER variable in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    opened_ = host_.Open(&error);
    error_ = error;
    PlatformOptions options;
    options.data_dir = data_dir;
    options.out = &out_;
    options.err = &err_;
    platform_ = std::make_unique<Platform>(host_.front_end(), options);
  }
  ~DummyWindow() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  bool opened() const { return opened_; }
  const std::string& error() const { return error_; }
  SdlFrontEnd& front_end() { return host_.front_end(); }
  Platform& platform() { return *platform_; }

 private:
  WindowHost host_{WindowHost::Options{}};
  std::ostringstream out_;
  std::ostringstream err_;
  // Declared after the host and the streams it refers to, so it is destroyed before them.
  std::unique_ptr<Platform> platform_;
  bool opened_ = false;
  std::string error_;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs `scene` and checks that its real length matches its emulated length
// within 2 % and that the emulated clock stayed within 20 ms of real time.
template <typename Scene>
void ExpectRealTimePace(DummyWindow& window, Scene scene) {
  Platform& platform = window.platform();
  const Nanos emulated_start = platform.now();
  const auto real_start = std::chrono::steady_clock::now();
  scene();
  const double real = Seconds(std::chrono::steady_clock::now() - real_start);
  const double emulated =
      static_cast<double>(platform.now() - emulated_start) / kSecond;
  // A very short scene would make 2 % smaller than ordinary sleep jitter; a scene of 1.5 s is
  // allowed 30 ms.
  ASSERT_GT(emulated, 0.5);
  EXPECT_NEAR(real, emulated, 0.02 * emulated);
  EXPECT_LE(window.front_end().max_lead(), 20 * kMillisecond);
  EXPECT_LE(window.front_end().max_lag(), 20 * kMillisecond);
  EXPECT_EQ(window.front_end().pacer().rebases(), 0);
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
  // Only the zoom is timed; setting up the display and loading the picture stay outside the scene.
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
      // The page pass every 50 tests breaks the row of key tests, so the loop mixes short steps of
      // the clock with jumps to the next event.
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
      // Leaves a window that is still open, so that the loop after it waits for the next one;
      // without this, several passes could fall in the same retrace. 70 passes thus take about 70
      // refreshes, or 1 s. The 3 ms delay is far shorter than a refresh period, so it skips none.
      while (platform.InRetrace()) {
      }
      while (!platform.InRetrace()) {
      }
      platform.VideoMemory()[frame] = static_cast<std::uint8_t>(frame);
      platform.Delay(frame % 7 == 0 ? 3 : 0);
    }
  });
}

}  // namespace
}  // namespace yule
