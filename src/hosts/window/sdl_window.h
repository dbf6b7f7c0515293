#ifndef YULE_HOSTS_WINDOW_SDL_WINDOW_H_
#define YULE_HOSTS_WINDOW_SDL_WINDOW_H_

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "hosts/window/key_map.h"
#include "hosts/window/window_view.h"
#include "platform/front_end.h"
#include "platform/pixel_rect.h"
#include "platform/types.h"

namespace yule {

// The window itself, on the thread that runs SDL's video: shows the newest
// picture fitted to the real drawable size, and turns events into input.
// Alt-Enter and F12 stay here; the show never sees them.
class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  struct Options {
    // Where F12 puts its screenshots.
    std::filesystem::path screenshot_dir = ".";
    // Where screenshots and window failures are reported.
    std::ostream* err = &std::cerr;
    // The text mode keeps the window, for the text screen the show ends on.
    bool keep_for_text = false;
  };

  explicit SdlWindow(Options options);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Starts SDL video and makes the window, hidden until the graphics mode
  // is set or the text screen shown, so that a missing display shows
  // before the show starts. False with the reason in *error.
  bool Open(std::string* error);

  // Graphics mode on: the window shows (made again if need be). Off: it
  // goes away, as the text mode comes back, unless kept for the text.
  // A window that cannot be made again quits the show (input->quit).
  void SetGraphics(bool on, HostInput* input);
  // The show is ending: nothing more is shown.
  void Hide();

  // A new picture, taken over: *pixels gets back a page to fill with the
  // next (what it holds is undefined). `change` is where it can differ from
  // the one before; only what changed since the last one drawn is drawn.
  void ShowFrame(std::unique_ptr<Page>* pixels, const PaletteTable& dac,
                 const PixelRect& change);
  // The text screen the show ended on, in place of the frames, if the
  // window is kept for it; shown even when the graphics mode never came.
  void ShowText(const TextPicture& pixels, const TextPalette& palette);
  bool showing_text() const { return text_ != nullptr; }
  // Handles every event that is waiting: keys for the show, and quit when
  // the window is closed, go to *input. True when a key (not Alt-Enter or
  // F12) or a mouse button went down.
  bool PumpEvents(HostInput* input);
  // Work due at a real time (the title going back): when, and doing it.
  Clock::time_point NextDeadline() const { return title_until_; }
  void RunDeadlines(Clock::time_point now);

  // Where the window system's events arrive, to sleep on; -1 if nowhere.
  int event_fd() const { return event_fd_; }
  // What the frames are drawn with ("window surface", "renderer (NAME)").
  std::string view_name() const { return view_ ? view_->name() : "none"; }
  std::string title() const;
  // False for a video driver that shows nothing (nothing is drawn there).
  bool draws() const { return draws_; }
  // How many pictures were drawn.
  std::int64_t shown() const { return shown_; }

 private:
  // True for a key or mouse button that went down, as PumpEvents.
  bool HandleEvent(const SDL_Event& event, HostInput* input);
  bool CreateWindow(std::string* error);
  // CreateWindow where the libraries' own ends are out of memory.
  bool CreateGuardedWindow(std::string* error);
  void DestroyWindow();
  // Maps the window, raised, to be drawn whole.
  void Reveal();
  void Draw();
  void DrawText();
  void ToggleFullscreen();
  void ToggleOwnFullscreen();
  void SaveScreenshot();
  void SetTitle(const std::string& title, Clock::duration how_long);

  Options options_;
  bool sdl_started_ = false;
  int event_fd_ = -1;
  bool draws_ = true;
  bool hidden_for_good_ = false;
  // Pictures handed to the view, for the window benchmark.
  std::int64_t shown_ = 0;
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  // Declared after the window, the view goes first.
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<WindowView> view_;
  KeyMap key_map_;

  // Fullscreen made by sizing the window, where no window manager would.
  bool own_fullscreen_ = false;
  SDL_Rect windowed_{};
  Clock::time_point title_until_ = Clock::time_point::max();

  // The newest picture, kept for redraws and screenshots, and where it can
  // differ from the one last drawn.
  std::unique_ptr<Page> pixels_ = std::make_unique<Page>();
  std::unique_ptr<PaletteTable> dac_ = std::make_unique<PaletteTable>();
  PixelRect change_;
  std::unique_ptr<TextPicture> text_;
  TextPalette text_palette_{};
  bool have_frame_ = false;
  bool stale_ = false;
  bool redraw_ = true;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SDL_WINDOW_H_
