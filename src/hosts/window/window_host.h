#ifndef YULE_HOSTS_WINDOW_WINDOW_HOST_H_
#define YULE_HOSTS_WINDOW_WINDOW_HOST_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/window/sdl_front_end.h"
#include "hosts/window/sdl_window.h"
#include "hosts/window/window_link.h"
#include "process/stop_signals.h"

namespace yule {

// The show in a window: SDL's events and drawing on the calling thread (the
// main thread, where SDL wants them), the machine on a thread of its own.
// Frames go to the window as data, the newest winning; input comes back as
// data; so drawing, however slow, never holds the emulated clock.
class WindowHost {
 public:
  struct Options {
    // Where F12 puts its screenshots.
    std::filesystem::path screenshot_dir = ".";
    // A caught signal ends the show like closing the window; may be null.
    const StopSignals* signals = nullptr;
    // Where screenshots and window failures are reported.
    std::ostream* err = &std::cerr;
    // Keep what the machine did in report().
    bool record = false;
    // The real time to keep; the steady clock when null.
    PacingClock* clock = nullptr;
    // How long the window shows the text screen the show ends on, unless a
    // key, a click, closing the window or a signal ends it first (0: the
    // window goes as the text mode comes back).
    std::chrono::milliseconds text_hold{0};
  };

  explicit WindowHost(Options options);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost();

  // Starts SDL video and makes the window (hidden until there is something
  // to show).
  bool Open(std::string* error) { return window_.Open(error); }
  // The machine's host, for the Platform that `machine` builds.
  SdlFrontEnd& front_end() { return front_end_; }
  SdlWindow& window() { return window_; }

  // Runs `machine` on its own thread while this thread runs the window;
  // returns what it returned (or throws what it threw) once it has ended.
  // Throws std::bad_alloc when the thread cannot be started.
  int Run(const std::function<int()>& machine);

  // After Run: what the machine did and what the window showed.
  WindowReport report();

 private:
  void RunWindow();
  void Step(bool* quitting);
  void Wait();
  void HoldText();

  Options options_;
  WindowLink link_;
  SdlWindow window_;
  SdlFrontEnd front_end_;
  std::vector<std::int64_t> presented_;
  // A page that goes between the link and the window by swaps, not copies.
  std::unique_ptr<Page> pixels_ = std::make_unique<Page>();
  std::unique_ptr<PaletteTable> dac_ = std::make_unique<PaletteTable>();
  std::unique_ptr<TextPicture> text_ = std::make_unique<TextPicture>();
  TextPalette text_palette_{};
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_HOST_H_
