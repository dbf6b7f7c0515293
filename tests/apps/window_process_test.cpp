// The window as users run it: build/yule as a child process on the test's X
// display, driven with xdotool.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"
#include "apps/x11_close.h"

namespace yule {
namespace {

using std::chrono::milliseconds;
using testing::TempDir;
using testing::TestMachine;

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

bool CommandSucceeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Why the window tests cannot run here, or nothing when they can.
std::optional<std::string> MissingDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) return "no DISPLAY";
  if (!CommandSucceeds("xdpyinfo")) return "cannot open the X display";
  if (!CommandSucceeds("command -v xdotool")) return "no xdotool";
  return std::nullopt;
}

// yule started in `dir` with its output in files of a folder of its own.
class YuleProcess {
 public:
  explicit YuleProcess(const std::filesystem::path& dir) {
    const std::string binary = std::string(YULE_BINARY_DIR) + "/yule";
    const std::string out = (output_.path() / "out").string();
    const std::string err = (output_.path() / "err").string();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
          !std::freopen(err.c_str(), "w", stderr)) {
        _exit(127);
      }
      unsetenv("SDL_VIDEODRIVER");
      // Under the sanitizers, the system's display libraries leave blocks
      // behind at exit that are not ours to free; the show's own code is
      // checked for leaks by the in-process tests.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string options =
          std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  YuleProcess(const YuleProcess&) = delete;
  YuleProcess& operator=(const YuleProcess&) = delete;
  ~YuleProcess() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !status_; }

  // The exit code, or nothing if it has not ended within `timeout`.
  std::optional<int> Wait(milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ =
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return status_;
  }

  // The id of its visible window, retried until it appears.
  std::string FindWindow(milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end && running()) {
      std::string ids =
          CommandOutput("xdotool search --all --onlyvisible --pid " +
                        std::to_string(pid_) + " --name '^yule$'");
      if (!ids.empty()) return ids.substr(0, ids.find('\n'));
      std::this_thread::sleep_for(milliseconds(100));
    }
    return "";
  }

  std::string out() const { return ReadFile(output_.path() / "out"); }
  std::string err() const { return ReadFile(output_.path() / "err"); }

 private:
  TempDir output_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

void SendKeys(const std::string& window, const std::string& keys) {
  CommandSucceeds("xdotool windowfocus " + window);
  CommandSucceeds("xdotool key --clearmodifiers " + keys);
}

// What the headless machine prints when the show is quit at once.
std::string HeadlessClosingText(const std::filesystem::path& dir) {
  TestMachine machine(dir);
  machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 0);
  return machine.out.str();
}

using RgbImage = std::string;  // 320x200 pixels, 3 bytes each

RgbImage FrameRgb(const Page& pixels, const PaletteTable& dac) {
  RgbImage rgb(kPageSize * 3, '\0');
  for (int i = 0; i < kPageSize; ++i) {
    for (int c = 0; c < 3; ++c) {
      rgb[3 * i + c] =
          static_cast<char>(ExpandComponent(dac[3 * pixels[i] + c]));
    }
  }
  return rgb;
}

// Every picture the headless machine shows in the first `seconds` of the
// show, with the first time it is shown.
std::map<RgbImage, Nanos> HeadlessPictures(const std::filesystem::path& dir,
                                           int seconds) {
  TestMachine machine(dir);
  std::map<RgbImage, Nanos> pictures;
  machine.front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.changed)
      pictures.emplace(FrameRgb(frame.pixels, frame.dac), frame.time);
  });
  machine.front_end.ScheduleKey(seconds * kSecond, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 0);
  return pictures;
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

// The 320x200 picture of a grab of the 960x720 window: each pixel read at
// the centre of its 3 x 3.6 block, where the sharp scaling leaves it pure.
RgbImage ShrinkWindowGrab(const std::string& grab) {
  RgbImage rgb(kPageSize * 3, '\0');
  for (int y = 0; y < kScreenHeight; ++y) {
    const int row = (36 * y + 18) / 10;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(row) * kWindowWidth + 3 * x + 1) * 3;
      rgb.replace((y * kScreenWidth + x) * 3, 3, grab, at, 3);
    }
  }
  return rgb;
}

bool IsOneColour(const RgbImage& rgb) {
  for (std::size_t i = 3; i < rgb.size(); i += 3) {
    if (rgb.compare(i, 3, rgb, 0, 3) != 0) return false;
  }
  return true;
}

bool HasColour(const RgbImage& rgb, const char* colour) {
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb.compare(i, 3, colour, 3) == 0) return true;
  }
  return false;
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
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "alt+x");
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();
  EXPECT_EQ(yule.out(), expected);
  EXPECT_EQ(yule.err(), "");
}

TEST_F(WindowProcessTest, ScreenshotAndWindowShowTheHeadlessFrames) {
  const std::map<RgbImage, Nanos> headless = HeadlessPictures(dir_.path(), 10);
  std::set<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    before.insert(entry.path().filename());
  }
  YuleProcess yule(dir_.path());
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  // Into the zoom, whose steps stand still for 200 ms each. A loaded
  // machine may start the show late: grab until the picture is there.
  std::this_thread::sleep_for(milliseconds(1200));
  TempDir grab_dir;
  const std::filesystem::path grab = grab_dir.path() / "grab.rgb";
  for (int attempt = 0; attempt < 20; ++attempt) {
    EXPECT_TRUE(CommandSucceeds("import -window " + window +
                                " -depth 8 rgb:" + grab.string()));
    const std::string bytes = ReadFile(grab);
    if (bytes.size() == std::size_t{kWindowWidth} * kWindowHeight * 3 &&
        !IsOneColour(ShrinkWindowGrab(bytes))) {
      break;
    }
    std::this_thread::sleep_for(milliseconds(250));
  }
  SendKeys(window, "F12");
  std::this_thread::sleep_for(milliseconds(500));
  SendKeys(window, "alt+x");
  ASSERT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();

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

  const std::string grabbed = ReadFile(grab);
  ASSERT_EQ(grabbed.size(), std::size_t{kWindowWidth} * kWindowHeight * 3);
  const RgbImage window_picture = ShrinkWindowGrab(grabbed);
  EXPECT_FALSE(IsOneColour(window_picture));
  EXPECT_TRUE(headless.count(window_picture))
      << "the window shows no frame of the show";
}

TEST_F(WindowProcessTest,
       ClosingTheWindowInTheLetterEndsThroughTheClosingText) {
  const std::string expected = HeadlessClosingText(dir_.path());
  YuleProcess yule(dir_.path());
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  // Each key cuts a scene short: the letter is reached after four or five.
  for (int i = 0; i < 8; ++i) {
    SendKeys(window, "space");
    std::this_thread::sleep_for(milliseconds(400));
  }
  SendKeys(window, "F12");
  std::this_thread::sleep_for(milliseconds(500));
  std::optional<Screenshot> shot = ReadPng(dir_.path() / "yule-000.png");
  ASSERT_TRUE(shot.has_value());
  // The letter's red and green, text colours of no other scene, are on screen.
  const RgbImage letter = ShrinkScreenshot(*shot);
  EXPECT_TRUE(HasColour(letter, "\xFF\x00\x00"));
  EXPECT_TRUE(HasColour(letter, "\x00\xFF\x00"));

  const auto closed = std::chrono::steady_clock::now();
  EXPECT_TRUE(testing::RequestWindowClose(window));
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, milliseconds(3000));
  EXPECT_EQ(yule.out(), expected);
}

TEST_F(WindowProcessTest, SigtermEndsThroughTheClosingText) {
  const std::string expected = HeadlessClosingText(dir_.path());
  YuleProcess yule(dir_.path());
  ASSERT_FALSE(yule.FindWindow(milliseconds(10000)).empty()) << yule.err();
  kill(yule.pid(), SIGTERM);
  EXPECT_EQ(yule.Wait(milliseconds(5000)), 0) << yule.err();
  EXPECT_EQ(yule.out(), expected);
}

}  // namespace
}  // namespace yule
