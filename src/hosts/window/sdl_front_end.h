#ifndef YULE_HOSTS_WINDOW_SDL_FRONT_END_H_
#define YULE_HOSTS_WINDOW_SDL_FRONT_END_H_

#include <string_view>

#include "hosts/pacing/real_time_pacer.h"
#include "hosts/window/pacing_clock.h"
#include "hosts/window/window_link.h"
#include "hosts/window/window_report.h"
#include "platform/front_end.h"
#include "process/stop_signals.h"

namespace yule {

// The machine's side of the window, on the machine's own thread: the
// emulated clock paced to real time, changed frames handed to the window,
// input taken from it. Nothing here waits for the window's drawing, so a
// slow present costs frames on the screen, never emulated time.
class SdlFrontEnd : public FrontEnd {
 public:
  struct Options {
    // A caught signal ends the show like closing the window; may be null.
    const StopSignals* signals = nullptr;
    // Keep the scenes' start and the changed frames in report().
    bool record = false;
    // The real time to keep; the steady clock when null.
    PacingClock* clock = nullptr;
  };

  SdlFrontEnd(WindowLink& link, Options options);
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  void ModeChanged(bool graphics) override;
  void PresentText(const TextFrame& frame) override;
  void SceneStarted(std::string_view scene, Nanos time) override;

  // Emulated time minus real time since the start, largest either way, as
  // seen at each refresh instant while paced.
  Nanos max_lead() const { return max_lead_; }
  Nanos max_lag() const { return max_lag_; }
  const RealTimePacer& pacer() const { return pacer_; }
  // The read check of the machine's files (FileSource). Once a signal
  // has come, the show's reads go on for kBlocksAfterStop blocks, more than
  // all its files of their usual size, so that it still ends through its
  // closing text; past that a huge file is being read, and HostStop ends
  // the show at once.
  void CheckRead();
  static constexpr int kBlocksAfterStop = 64;
  WindowReport& report() { return report_; }

 private:
  void Pace(Nanos emulated);
  void BeginQuit(HostInput* input);

  WindowLink& link_;
  Options options_;
  SteadyPacingClock steady_clock_;
  PacingClock& clock_;
  RealTimePacer pacer_;
  bool quitting_ = false;
  int blocks_after_stop_ = 0;
  Nanos max_lead_ = 0;
  Nanos max_lag_ = 0;
  WindowReport report_;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SDL_FRONT_END_H_
