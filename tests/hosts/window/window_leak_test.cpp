// The leak check of the sanitizer build sees through the window: a window
// that shows a frame on the display and is closed properly ends with no
// report, although the graphics drivers leave blocks behind; one left
// undestroyed is reported with our window code in its stacks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "hosts/window/sdl_window.h"

#if defined(__SANITIZE_ADDRESS__)
#define YULE_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YULE_LEAKS_CHECKED 1
#endif
#endif

namespace yule {
namespace {

// Opens a window and shows a frame in it; the window is freed unless
// `leak`. Out of line, so that no pointer to it stays in a live frame.
[[gnu::noinline]] void ShowAFrame(bool leak) {
  auto* window = new SdlWindow({});
  std::string error;
  if (!window->Open(&error)) std::abort();
  HostInput input;
  window->SetGraphics(true, &input);
  auto pixels = std::make_unique<Page>();
  auto dac = std::make_unique<PaletteTable>();
  (*dac)[3] = 63;
  (*pixels)[0] = 1;
  window->ShowFrame(&pixels, *dac, kWholeScreen);
  if (!leak) delete window;
}

// Ends the process as a program would, through the leak check at exit.
[[noreturn]] void ShowAFrameAndExit(bool leak) {
  ShowAFrame(leak);
  std::exit(0);
}

class WindowLeakTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef YULE_LEAKS_CHECKED
    GTEST_SKIP() << "leaks are checked in the sanitizer build only";
#endif
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no DISPLAY";
    // A fresh process of the test program for each case, as it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(WindowLeakTest, AClosedWindowEndsWithoutAReport) {
  EXPECT_EXIT(ShowAFrameAndExit(false), ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowLeakTest, AWindowOfOursLeftOpenFailsTheLeakCheck) {
  EXPECT_EXIT(
      ShowAFrameAndExit(true),
      [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
      "LeakSanitizer: detected memory leaks(.|\n)*MakeWindowView");
}

}  // namespace
}  // namespace yule
