// The window as users run it: build/yule as a child process on the test's X
// display, driven with xdotool.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/x11_close.h"
#include "apps/yule_process.h"
#include "frame/frame_image.h"
#include "hosts/headless/headless_front_end.h"
#include "platform/front_end.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::CommandSucceeds;
using testing::Grab;
using testing::GrabWindow;
using testing::HeadlessPictures;
using testing::IsOneColour;
using testing::MissingDisplay;
using testing::RgbImage;
using testing::SendKeys;
using testing::ShrinkGrab;
using testing::TempDir;
using testing::TestMachine;
using testing::WaitFor;
using testing::YuleProcess;

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

std::string WindowTitle(const std::string& window) {
  std::string title = testing::CommandOutput("xdotool getwindowname " + window);
  if (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

// What the headless machine prints when the show is quit at once.
std::string HeadlessClosingText(const std::filesystem::path& dir) {
  TestMachine machine(dir);
  machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 0);
  return machine.out.str();
}

struct Screenshot {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::string rgb;  // width x height x 3
};

std::optional<Screenshot> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return std::nullopt;
  Screenshot shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 &&
                 image.colormap_entries == 256;
  image.format = PNG_FORMAT_RGB;
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  return shot;
}

// The 320x200 picture of a 1600x1200 screenshot; fails unless every 5x6
// block is one colour.
RgbImage ShrinkScreenshot(const Screenshot& shot) {
  RgbImage rgb(kPageSize * 3, '\0');
  int uneven = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t corner =
          (static_cast<std::size_t>(y) * 6 * 1600 + x * 5) * 3;
      for (int dy = 0; dy < 6; ++dy) {
        for (int dx = 0; dx < 5; ++dx) {
          const std::size_t at =
              corner + (static_cast<std::size_t>(dy) * 1600 + dx) * 3;
          if (shot.rgb.compare(at, 3, shot.rgb, corner, 3) != 0) ++uneven;
        }
      }
      rgb.replace((y * kScreenWidth + x) * 3, 3, shot.rgb, corner, 3);
    }
  }
  EXPECT_EQ(uneven, 0);
  return rgb;
}

bool HasColour(const RgbImage& rgb, const char* colour) {
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb.compare(i, 3, colour, 3) == 0) return true;
  }
  return false;
}

// The letter's red and green, text colours of no other scene.
bool ShowsTheLetter(const RgbImage& rgb) {
  return HasColour(rgb, "\xFF\x00\x00") && HasColour(rgb, "\x00\xFF\x00");
}

class WindowProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::optional<std::string> missing = MissingDisplay()) {
      GTEST_SKIP() << *missing;
    }
    dir_.CopyAllData();
  }

  TempDir dir_;
};

TEST_F(WindowProcessTest, AltXEndsTheShowThroughTheClosingText) {
  const std::string expected = HeadlessClosingText(dir_.path());
  ASSERT_FALSE(expected.empty());
  YuleProcess yule(dir_.path());
  const std::string window = yule.FindWindow();
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "alt+x");
  EXPECT_EQ(yule.Wait(), 0) << yule.err();
  EXPECT_EQ(yule.out(), expected);
  EXPECT_EQ(yule.err(), "");
}

// With standard output closed, the display connection must not take its
// place and receive the closing text.
TEST_F(WindowProcessTest, ClosedStandardStreamsEndAsUsual) {
  YuleProcess yule(dir_.path(), /*closed_streams=*/true);
  const std::string window = yule.FindWindow();
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "alt+x");
  EXPECT_EQ(yule.Wait(), 0) << yule.err();
  EXPECT_EQ(yule.err(), "");
}

TEST_F(WindowProcessTest, ScreenshotAndWindowShowTheHeadlessFrames) {
  const std::map<RgbImage, Nanos> headless = HeadlessPictures(dir_.path(), 10);
  std::set<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    before.insert(entry.path().filename());
  }
  YuleProcess yule(dir_.path());
  const std::string window = yule.FindWindow();
  ASSERT_FALSE(window.empty()) << yule.err();
  // Into the zoom, whose steps stand still for 200 ms each: grabbed until
  // the window shows one of the show's pictures.
  std::optional<Grab> grab;
  WaitFor([&] {
    grab = GrabWindow(window);
    if (!grab || grab->width != kWindowWidth || grab->height != kWindowHeight) {
      return false;
    }
    const RgbImage picture = ShrinkGrab(*grab);
    return !IsOneColour(picture) && headless.count(picture) != 0;
  });
  SendKeys(window, "F12");
  // F12 says what it saved, on standard error and for a while in the title.
  EXPECT_TRUE(WaitFor(
      [&] { return WindowTitle(window) == "yule: saved yule-000.png"; }));
  EXPECT_EQ(yule.err(), "yule: saved yule-000.png\n");
  EXPECT_TRUE(WaitFor([&] { return WindowTitle(window) == "yule"; }));
  SendKeys(window, "alt+x");
  ASSERT_EQ(yule.Wait(), 0) << yule.err();

  // The only file written is the screenshot.
  std::set<std::filesystem::path> after;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    after.insert(entry.path().filename());
  }
  before.insert("yule-000.png");
  EXPECT_EQ(after, before);

  std::optional<Screenshot> shot = ReadPng(dir_.path() / "yule-000.png");
  ASSERT_TRUE(shot.has_value());
  EXPECT_TRUE(shot->indexed);
  ASSERT_EQ(shot->width, 1600);
  ASSERT_EQ(shot->height, 1200);
  const RgbImage screenshot = ShrinkScreenshot(*shot);
  EXPECT_FALSE(IsOneColour(screenshot));
  EXPECT_TRUE(headless.count(screenshot))
      << "the screenshot is no frame of the show";

  ASSERT_TRUE(grab.has_value());
  ASSERT_EQ(grab->width, kWindowWidth);
  ASSERT_EQ(grab->height, kWindowHeight);
  const RgbImage window_picture = ShrinkGrab(*grab);
  EXPECT_FALSE(IsOneColour(window_picture));
  EXPECT_TRUE(headless.count(window_picture))
      << "the window shows no frame of the show";
}

// Started from the desktop menu, the show runs in the home folder: F12
// saves in the pictures folder and says so.
TEST_F(WindowProcessTest, InTheHomeFolderF12SavesInThePicturesFolder) {
  const std::filesystem::path pictures = dir_.path() / "Pictures";
  std::filesystem::create_directory(pictures);
  // The display's cookie stays where it was found.
  const char* home = std::getenv("HOME");
  const std::string old_home = home != nullptr ? home : "";
  if (std::getenv("XAUTHORITY") == nullptr && !old_home.empty()) {
    setenv("XAUTHORITY", (old_home + "/.Xauthority").c_str(), 1);
  }
  setenv("HOME", dir_.path().c_str(), 1);
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  YuleProcess yule(dir_.path());
  setenv("HOME", old_home.c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  const std::string window = yule.FindWindow();
  ASSERT_FALSE(window.empty()) << yule.err();
  const std::string saved = (pictures / "yule-000.png").string();
  // F12 saves nothing before the first picture: press until it has.
  EXPECT_TRUE(WaitFor([&] {
    if (!std::filesystem::exists(saved)) SendKeys(window, "F12");
    return WindowTitle(window) == "yule: saved " + saved;
  }));
  SendKeys(window, "alt+x");
  ASSERT_EQ(yule.Wait(), 0) << yule.err();
  EXPECT_EQ(yule.err(), "yule: saved " + saved + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "yule-000.png"));
}

TEST_F(WindowProcessTest,
       ClosingTheWindowInTheLetterEndsThroughTheClosingText) {
  const std::string expected = HeadlessClosingText(dir_.path());
  YuleProcess yule(dir_.path());
  const std::string window = yule.FindWindow();
  ASSERT_FALSE(window.empty()) << yule.err();
  // Each key cuts a scene short, until the window shows the letter, which
  // keys other than Esc and the paging keys leave as it is.
  EXPECT_TRUE(WaitFor([&] {
    std::optional<Grab> grab = GrabWindow(window);
    if (grab && grab->width == kWindowWidth && grab->height == kWindowHeight &&
        ShowsTheLetter(ShrinkGrab(*grab))) {
      return true;
    }
    SendKeys(window, "space");
    return false;
  }));
  SendKeys(window, "F12");
  EXPECT_TRUE(WaitFor([&] {
    return yule.err() == "yule: saved yule-000.png\n";
  })) << yule.err();
  std::optional<Screenshot> shot = ReadPng(dir_.path() / "yule-000.png");
  ASSERT_TRUE(shot.has_value());
  EXPECT_TRUE(ShowsTheLetter(ShrinkScreenshot(*shot)));

  // The letter waits for a key for ever: only the close ends it.
  EXPECT_TRUE(testing::RequestWindowClose(window));
  EXPECT_EQ(yule.Wait(), 0) << yule.err();
  EXPECT_EQ(yule.out(), expected);
}

TEST_F(WindowProcessTest, SigtermAndSighupEndThroughTheClosingText) {
  const std::string expected = HeadlessClosingText(dir_.path());
  for (const int signal : {SIGTERM, SIGHUP}) {
    YuleProcess yule(dir_.path());
    ASSERT_FALSE(yule.FindWindow().empty()) << yule.err();
    kill(yule.pid(), signal);
    EXPECT_EQ(yule.Wait(), 0) << signal << yule.err();
    EXPECT_EQ(yule.out(), expected) << signal;
  }
}

// A signal while the show reads a huge closing text (one line of 16 MB)
// ends it at once, with 128 + N, instead of after the read.
TEST_F(WindowProcessTest, ASignalDuringAHugeFileReadEndsTheShowAtOnce) {
  dir_.Write("FINALE.TXT", std::string(std::size_t{16} << 20, 'x'));
  YuleProcess yule(dir_.path());
  ASSERT_FALSE(yule.FindWindow().empty()) << yule.err();
  kill(yule.pid(), SIGTERM);
  EXPECT_EQ(yule.Wait(), 143) << yule.err();
  EXPECT_EQ(yule.err(), "yule: interrupted by SIGTERM\n");
  EXPECT_EQ(yule.out(), "");
}

}  // namespace
}  // namespace yule
