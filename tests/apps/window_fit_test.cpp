// The picture fits the window's real size after Alt-Enter and after any
// resize, with a window manager and on a bare X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "apps/yule_process.h"

namespace yule {
namespace {

using std::chrono::milliseconds;
using testing::CommandOutput;
using testing::Grab;
using testing::GrabWindow;
using testing::RgbImage;
using testing::WaitFor;
using testing::YuleProcess;

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

Size ScreenSize() {
  std::istringstream info(CommandOutput("xdpyinfo | grep dimensions"));
  std::string label;
  char x = 0;
  Size size;
  info >> label >> size.width >> x >> size.height;
  return size;
}

Size WindowSize(const std::string& window) {
  std::istringstream shell(
      CommandOutput("xdotool getwindowgeometry --shell " + window));
  Size size;
  std::string line;
  while (std::getline(shell, line)) {
    if (line.rfind("WIDTH=", 0) == 0) size.width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) size.height = std::stoi(line.substr(7));
  }
  return size;
}

// A window manager for the length of a test, where the display has none.
class WindowManager {
 public:
  WindowManager() {
    if (testing::WindowManagerRunning()) return;
    pid_ = fork();
    if (pid_ == 0) {
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    WaitFor(testing::WindowManagerRunning);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    WaitFor([] { return !testing::WindowManagerRunning(); });
  }

 private:
  pid_t pid_ = -1;
};

class WindowFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::optional<std::string> missing = testing::MissingDisplay()) {
      GTEST_SKIP() << *missing;
    }
    dir_.CopyAllData();
    headless_ = testing::HeadlessPictures(dir_.path(), 30);
  }

  // Waits until `drawable` has `size` and shows a frame of the show fitted
  // to it, with black bars around.
  void ExpectFitted(const std::string& drawable, Size size) {
    std::optional<Grab> grab;
    bool fitted = WaitFor([&] {
      grab = GrabWindow(drawable);
      return grab && Size{grab->width, grab->height} == size &&
             testing::BarsAreBlack(*grab) &&
             headless_.count(testing::ShrinkGrab(*grab)) != 0;
    });
    ASSERT_TRUE(grab.has_value());
    EXPECT_TRUE(fitted) << drawable << " at " << grab->width << "x"
                        << grab->height << ": bars black "
                        << testing::BarsAreBlack(*grab) << ", a frame "
                        << headless_.count(testing::ShrinkGrab(*grab));
  }

  // Alt-Enter into fullscreen and back, and a resize by the window system.
  void ExpectFitsThroughFullscreenAndResize() {
    YuleProcess yule(dir_.path());
    const std::string window = yule.FindWindow();
    ASSERT_FALSE(window.empty()) << yule.err();
    ExpectFitted(window, {960, 720});

    const Size screen = ScreenSize();
    testing::SendKeys(window, "alt+Return");
    EXPECT_TRUE(WaitFor([&] { return WindowSize(window) == screen; }));
    ExpectFitted("root", screen);

    testing::SendKeys(window, "alt+Return");
    EXPECT_TRUE(WaitFor([&] { return WindowSize(window) == Size{960, 720}; }));
    ExpectFitted(window, {960, 720});

    testing::CommandSucceeds("xdotool windowsize " + window + " 1000 600");
    EXPECT_TRUE(WaitFor([&] { return WindowSize(window) == Size{1000, 600}; }));
    ExpectFitted(window, {1000, 600});

    testing::SendKeys(window, "alt+x");
    EXPECT_EQ(yule.Wait(), 0) << yule.err();
  }

  testing::TempDir dir_;
  std::map<RgbImage, Nanos> headless_;
};

TEST_F(WindowFitTest, OnABareXServer) {
  if (testing::WindowManagerRunning()) GTEST_SKIP() << "a window manager runs";
  ExpectFitsThroughFullscreenAndResize();
}

TEST_F(WindowFitTest, WithAWindowManager) {
  if (!testing::CommandSucceeds("command -v openbox") &&
      !testing::WindowManagerRunning()) {
    GTEST_SKIP() << "no window manager";
  }
  WindowManager manager;
  ASSERT_TRUE(testing::WindowManagerRunning());
  ExpectFitsThroughFullscreenAndResize();
}

}  // namespace
}  // namespace yule
