#ifndef YULE_TESTS_APPS_YULE_PROCESS_H_
#define YULE_TESTS_APPS_YULE_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "support/test_machine.h"

namespace yule::testing {

using std::chrono::milliseconds;

bool CommandSucceeds(const std::string& command);
// Standard output of a shell command, its errors dropped.
std::string CommandOutput(const std::string& command);
std::string ReadFile(const std::filesystem::path& path);
// How long a window test waits for any one thing to happen (a window
// mapped, a frame shown, the program ended): long enough that a loaded
// machine or the sanitizers only make a test slower, never fail it.
constexpr milliseconds kEventDeadline{60000};

// Retries `done` every 100 ms until it holds or `timeout` has passed.
bool WaitFor(const std::function<bool()>& done,
             milliseconds timeout = kEventDeadline);

// Why the window tests cannot run here, or nothing when they can.
std::optional<std::string> MissingDisplay();
// Whether a window manager runs on the display.
bool WindowManagerRunning();

// yule started in `dir` with its output in files of a folder of its own,
// or with standard input and output closed; by default with --no-wait, so
// that it ends as the show does.
class YuleProcess {
 public:
  explicit YuleProcess(const std::filesystem::path& dir,
                       bool closed_streams = false,
                       const std::vector<std::string>& args = {"--no-wait"});
  YuleProcess(const YuleProcess&) = delete;
  YuleProcess& operator=(const YuleProcess&) = delete;
  ~YuleProcess();

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !status_; }

  // The exit code, or nothing if it has not ended within `timeout`.
  std::optional<int> Wait(milliseconds timeout = kEventDeadline);
  // The id of its visible window, retried until it appears; empty if it
  // ends first.
  std::string FindWindow(milliseconds timeout = kEventDeadline);

  std::string out() const { return ReadFile(output_.path() / "out"); }
  std::string err() const { return ReadFile(output_.path() / "err"); }

 private:
  TempDir output_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

void SendKeys(const std::string& window, const std::string& keys);

// 320x200 pixels, 3 bytes each.
using RgbImage = std::string;

RgbImage FrameRgb(const Page& pixels, const PaletteTable& dac);
// Every picture the headless machine shows in the first `seconds` of the
// show, with the first time it is shown.
std::map<RgbImage, Nanos> HeadlessPictures(const std::filesystem::path& dir,
                                           int seconds);

// A grab of a window, or of the whole screen ("root"), as 8-bit RGB.
struct Grab {
  int width = 0;
  int height = 0;
  std::string rgb;
};
std::optional<Grab> GrabWindow(const std::string& window);

// The 320x200 picture shown in a grab of a drawable: each pixel read at
// the centre of its block of the fitted 4:3 rectangle, where the sharp
// scaling leaves it pure.
RgbImage ShrinkGrab(const Grab& grab);
// Every pixel outside the fitted rectangle is black.
bool BarsAreBlack(const Grab& grab);
bool IsOneColour(const RgbImage& rgb);

}  // namespace yule::testing

#endif  // YULE_TESTS_APPS_YULE_PROCESS_H_
