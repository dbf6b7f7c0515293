#ifndef YULE_PLATFORM_SDL_SDL_FRONT_END_H_
#define YULE_PLATFORM_SDL_SDL_FRONT_END_H_

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "host/stop_signals.h"
#include "platform/front_end.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/real_time_pacer.h"
#include "platform/sdl/view_layout.h"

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
    // Where a failed screenshot is reported.
    std::ostream* err = &std::cerr;
  };

  SdlFrontEnd();
  explicit SdlFrontEnd(Options options);
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;
  ~SdlFrontEnd() override;

  // Starts SDL video and creates the window, hidden until the graphics mode
  // is set, so that a missing display shows before the show starts. False
  // with the reason in *error.
  bool Open(std::string* error);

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
  struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const {
      SDL_DestroyRenderer(renderer);
    }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  bool CreateWindow(std::string* error);
  void DestroyWindow();
  void Pace(Nanos emulated);
  void HandleEvent(const SDL_Event& event);
  void PumpEvents();
  void SleepFor(Nanos duration);
  void BeginQuit();
  void UpdateLayout();
  void Draw();
  void ToggleFullscreen();
  void SaveScreenshot();

  Options options_;
  bool sdl_started_ = false;
  bool waits_for_events_ = false;
  bool draws_ = true;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> scaled_texture_;
  ViewLayout layout_;
  bool layout_valid_ = false;

  KeyMap key_map_;
  RealTimePacer pacer_;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
  Nanos last_pump_ = 0;
  bool quitting_ = false;
  // What the next poll hands the machine.
  HostInput input_;
  // The window went away (closed, or could not be made again).
  bool quit_requested_by_host_ = false;

  // The newest snapshot, kept for redraws and screenshots.
  std::unique_ptr<Page> pixels_ = std::make_unique<Page>();
  std::unique_ptr<PaletteTable> dac_ = std::make_unique<PaletteTable>();
  bool have_frame_ = false;
  bool texture_stale_ = true;
  bool redraw_ = true;

  Nanos max_lead_ = 0;
  Nanos max_lag_ = 0;
};

}  // namespace yule

#endif  // YULE_PLATFORM_SDL_SDL_FRONT_END_H_
