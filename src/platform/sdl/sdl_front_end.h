#ifndef YULE_PLATFORM_SDL_SDL_FRONT_END_H_
#define YULE_PLATFORM_SDL_SDL_FRONT_END_H_

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/stop_signals.h"
#include "platform/front_end.h"
#include "platform/sdl/real_time_pacer.h"
#include "platform/sdl/sdl_window.h"

namespace yule {

// The machine in a window: the emulated clock paced to real time, the newest
// refresh shown at 4:3, keys from the window into the BIOS buffer.
class SdlFrontEnd : public FrontEnd {
 public:
  struct Options {
    // Where F12 puts its screenshots.
    std::filesystem::path screenshot_dir = ".";
    // A caught signal ends the show like closing the window; may be null.
    const StopSignals* signals = nullptr;
    // Where screenshots and window failures are reported.
    std::ostream* err = &std::cerr;
  };

  SdlFrontEnd();
  explicit SdlFrontEnd(Options options);
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  bool Open(std::string* error) { return window_.Open(error); }

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  void ModeChanged(bool graphics) override;

  // Emulated time minus real time since the start, largest either way, as
  // seen at each refresh instant while paced.
  Nanos max_lead() const { return max_lead_; }
  Nanos max_lag() const { return max_lag_; }
  const RealTimePacer& pacer() const { return pacer_; }
  // Real time on the pacer's clock.
  Nanos RealNow() const;

 private:
  void Take(WindowInput& input);
  void Pace(Nanos emulated);
  void PumpEvents();
  void SleepFor(Nanos duration);
  void BeginQuit();

  Options options_;
  SdlWindow window_;
  RealTimePacer pacer_;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
  Nanos last_pump_ = 0;
  bool quitting_ = false;
  // What the next poll hands the machine.
  HostInput input_;

  Nanos max_lead_ = 0;
  Nanos max_lag_ = 0;
};

}  // namespace yule

#endif  // YULE_PLATFORM_SDL_SDL_FRONT_END_H_
