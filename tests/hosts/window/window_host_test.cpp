#include "hosts/window/window_host.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/folder_source.h"
#include "platform/halt.h"
#include "platform/platform.h"
#include "sequence/run_show.h"
#include "support/default_signals.h"
#include "support/test_machine.h"

namespace yule {
namespace {

constexpr Nanos kSpan = 3500 * kMillisecond;

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    if (!host_.Open(&error)) GTEST_SKIP() << error;
    options_.files = &files_;
    options_.out = &out_;
    options_.err = &err_;
  }
  void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  WindowHost host_{WindowHost::Options{.record = true}};
  FolderSource files_{testing::DataDir()};
  PlatformOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(WindowHostTest, TheMachineOnItsThreadKeepsTheHeadlessTimeline) {
  // The first scenes of the show on the window's own thread, in real time.
  options_.time_limit = kSpan;
  const int code = host_.Run([&] {
    Platform platform(host_.front_end(), options_);
    try {
      return RunShow(platform);
    } catch (const TimeLimitReached&) {
      return -1;
    }
  });
  EXPECT_EQ(code, -1);
  const WindowReport report = host_.report();

  testing::TestMachine headless(testing::DataDir(), kSpan);
  std::vector<std::int64_t> changed;
  headless.front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.changed()) changed.push_back(frame.refresh);
  });
  EXPECT_THROW(RunShow(*headless.platform), TimeLimitReached);

  std::vector<std::pair<std::string, Nanos>> scenes;
  for (const WindowReport::Scene& scene : report.scenes) {
    scenes.emplace_back(scene.name, scene.time);
  }
  EXPECT_EQ(scenes, headless.front_end.scenes());
  ASSERT_GE(scenes.size(), 2u);  // the tree and the outline
  EXPECT_EQ(report.changed, changed);
  // The window took frames in order, each one the machine made.
  ASSERT_FALSE(report.presented.empty());
  EXPECT_TRUE(std::is_sorted(report.presented.begin(), report.presented.end()));
  EXPECT_TRUE(std::includes(changed.begin(), changed.end(),
                            report.presented.begin(), report.presented.end()));
}

TEST_F(WindowHostTest, WhatTheMachineThrowsComesBackFromRun) {
  EXPECT_THROW(host_.Run([]() -> int { throw std::runtime_error("broken"); }),
               std::runtime_error);
}

TEST_F(WindowHostTest, ACaughtSignalEndsTheShowThroughTheClosingText) {
  testing::TestMachine quit_at_once(testing::DataDir());
  quit_at_once.front_end.ScheduleKey(0, BiosKey::Plain(27));
  ASSERT_EQ(RunShow(*quit_at_once.platform), 0);

  const testing::DefaultSignals defaults;
  StopSignals signals;
  WindowHost host(WindowHost::Options{.signals = &signals});
  std::string error;
  ASSERT_TRUE(host.Open(&error)) << error;
  // As yule reads: after the signal, files of their usual size still are.
  const FolderSource files(testing::DataDir(),
                           [&host] { host.front_end().CheckRead(); });
  options_.files = &files;
  const int code = host.Run([&] {
    Platform platform(host.front_end(), options_);
    // To the process, as a terminal hang-up comes: the machine's thread
    // holds the stop signals off, so the window's thread takes it.
    kill(getpid(), SIGHUP);
    return RunShow(platform);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out_.str(), quit_at_once.out.str());
}

TEST(WindowHostTextTest, TheTextScreenStaysItsHoldAndTheCodeComesBack) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "no DISPLAY";
#if defined(__SANITIZE_ADDRESS__)
  // The X libraries that SDL loads for a real window, and unloads again,
  // leave blocks behind that are not ours; the machine's own are checked
  // by the tests on the dummy driver.
  __lsan::ScopedDisabler display_libraries;
#endif
  testing::TempDir dir;
  dir.CopyAllData();
  // Run-time error 100 at the start: the tree picture ends too soon.
  dir.Write("TREEPIC.IMG", std::string(1000, '\0'));
  std::ostringstream out;
  std::ostringstream err;
  WindowHost host(WindowHost::Options{
      .err = &err, .text_hold = std::chrono::milliseconds(100)});
  std::string error;
  if (!host.Open(&error)) GTEST_SKIP() << error;
  const FolderSource files(dir.path());
  PlatformOptions options;
  options.files = &files;
  options.out = &out;
  options.err = &err;
  const int code = host.Run([&] {
    Platform platform(host.front_end(), options);
    return RunShow(platform);
  });
  // No input came: the hold ran out, and the window showed the text.
  EXPECT_EQ(code, 100);
  EXPECT_TRUE(host.window().showing_text());
  EXPECT_EQ(err.str(),
            "Runtime error 100: TREEPIC.IMG: read past end of file\n");
}

// A signal that comes while a huge file is being read (here the closing
// text, one line of 16 MB) ends the show at once instead of after the read.
TEST_F(WindowHostTest, ASignalStopsAHugeFileRead) {
  const testing::DefaultSignals defaults;
  testing::TempDir data;
  data.CopyAllData();
  data.Write("FINALE.TXT", std::string(std::size_t{16} << 20, 'x'));
  StopSignals signals;
  WindowHost host(WindowHost::Options{.signals = &signals});
  std::string error;
  ASSERT_TRUE(host.Open(&error)) << error;
  const FolderSource files(data.path(),
                           [&host] { host.front_end().CheckRead(); });
  options_.files = &files;
  EXPECT_THROW(host.Run([&] {
    Platform platform(host.front_end(), options_);
    kill(getpid(), SIGTERM);
    return RunShow(platform);
  }),
               HostStop);
  EXPECT_EQ(signals.raised(), SIGTERM);
}

}  // namespace
}  // namespace yule
