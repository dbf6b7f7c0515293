#include "hosts/window/sdl_window.h"

#include <stdlib.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>

#include "frame/looks.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/window_system.h"
#include "process/library_aborts.h"
#include "process/out_of_memory.h"
#include "process/terminal_text.h"

namespace yule {
namespace {

constexpr int kWindowWidth = 3 * kScreenWidth;
constexpr int kWindowHeight = 3 * kScreenHeight * 6 / 5;
constexpr char kTitle[] = "yule";
// How long the title says what F12 did.
constexpr auto kMessageTime = std::chrono::seconds(2);
// Less room than this and a video driver cannot start: a failed start then
// means out of memory.
constexpr std::size_t kDriverProbe = 16 << 20;

// Video drivers that show nothing: drawing for them would be wasted work.
bool DriverShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view name = driver;
  return name == "dummy" || name == "offscreen";
}

// SDL, Xlib and the GL driver end the process on some failed allocations
// as they start (an abort, or a fault on the null they were given): these
// ends are the program's "out of memory".
AbortsAsOutOfMemory LibrariesEndAsOutOfMemory() {
  return AbortsAsOutOfMemory("yule: out of memory\n", 1,
                             /*faults_when_full=*/true);
}

}  // namespace

SdlWindow::SdlWindow(Options options) : options_(std::move(options)) {}

SdlWindow::~SdlWindow() {
  DestroyWindow();
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(std::string* error) {
  const AbortsAsOutOfMemory guard = LibrariesEndAsOutOfMemory();
  if (!sdl_started_) {
    // Our own handlers turn quit signals into a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The show paces itself from its own clock.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Where OpenGL is Mesa's software rasteriser and a renderer is asked
    // for, fanning one small frame out to every core costs more in wake-ups
    // than it saves. A GPU driver ignores this; a value the user set is kept.
    setenv("LP_NUM_THREADS", "1", 0);
    // Without a Wayland display SDL's Wayland probe only prints a complaint;
    // without any display it would fall back to a driver that shows nothing.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driver_requested = requested != nullptr && *requested != 0;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driver_requested && (wayland == nullptr || *wayland == 0)) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      // SDL says only that the driver failed, out of memory too.
      if (CannotAllocate(kDriverProbe)) throw std::bad_alloc();
      *error = driver_requested
                   ? std::string(SDL_GetError())
                   : "no display found: " + std::string(SDL_GetError());
      return false;
    }
    sdl_started_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The show must not play unseen: only a driver asked for by name may
    // show nothing.
    if (DriverShowsNothing(driver) && !driver_requested) {
      *error = "no display found";
      return false;
    }
    draws_ = !DriverShowsNothing(driver);
  }
  return window_ != nullptr || CreateWindow(error);
}

bool SdlWindow::CreateGuardedWindow(std::string* error) {
  const AbortsAsOutOfMemory guard = LibrariesEndAsOutOfMemory();
  return CreateWindow(error);
}

bool SdlWindow::CreateWindow(std::string* error) {
  window_.reset(SDL_CreateWindow(
      kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
      kWindowHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  if (window_ && draws_) {
    view_ = MakeWindowView(window_.get(), MakeLook(kDefaultLook), error);
  }
  if (!window_ || (draws_ && !view_)) {
    if (!window_) *error = SDL_GetError();
    DestroyWindow();
    // SDL names a driver it found none of, out of memory too.
    if (CannotAllocate(kDriverProbe)) throw std::bad_alloc();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight * 6 / 5);
  event_fd_ = WindowEventFd(window_.get());
  SDL_StartTextInput();
  own_fullscreen_ = false;
  redraw_ = true;
  return true;
}

void SdlWindow::DestroyWindow() {
  view_.reset();
  window_.reset();
}

void SdlWindow::SetGraphics(bool on, HostInput* input) {
  if (!on) {
    if (!options_.keep_for_text || hidden_for_good_) DestroyWindow();
    return;
  }
  if (!sdl_started_) return;
  std::string error;
  if (!window_ && !CreateGuardedWindow(&error)) {
    PrintLine(*options_.err, "yule", "cannot open a window (" + error + ")");
    input->quit = true;
    return;
  }
  if (!hidden_for_good_) Reveal();
}

void SdlWindow::Reveal() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  redraw_ = true;
}

void SdlWindow::Hide() {
  hidden_for_good_ = true;
  if (window_) SDL_HideWindow(window_.get());
}

std::string SdlWindow::title() const {
  return window_ ? SDL_GetWindowTitle(window_.get()) : "";
}

void SdlWindow::ShowFrame(std::unique_ptr<Page>* pixels,
                          const PaletteTable& dac, const PixelRect& change) {
  pixels_.swap(*pixels);
  *dac_ = dac;
  change_ = Union(change_, change);
  have_frame_ = true;
  stale_ = true;
  Draw();
}

void SdlWindow::ShowText(const TextPicture& pixels,
                         const TextPalette& palette) {
  if (!options_.keep_for_text || !window_ || !view_ || hidden_for_good_) {
    return;
  }
  text_ = std::make_unique<TextPicture>(pixels);
  text_palette_ = palette;
  redraw_ = true;
  // A show that ends before its graphics mode (an error in its first
  // file, say) shows its text screen all the same.
  if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_HIDDEN) Reveal();
  Draw();
}

void SdlWindow::DrawText() {
  if (!redraw_ || SDL_GetWindowFlags(window_.get()) &
                      (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
    return;
  }
  view_->Show(PictureOf(*text_), text_palette_, std::nullopt);
  ++shown_;
  redraw_ = false;
}

void SdlWindow::Draw() {
  if (!window_ || !view_ || hidden_for_good_) return;
  if (text_) {
    DrawText();
    return;
  }
  if (!have_frame_) return;
  if (!stale_ && !redraw_) return;
  if (SDL_GetWindowFlags(window_.get()) &
      (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
    return;
  }
  std::optional<PixelRect> change;
  if (!redraw_) {
    change = change_;
    if (change->empty()) {
      stale_ = false;
      return;
    }
  }
  view_->Show(PictureOf(*pixels_), *dac_, change);
  ++shown_;
  change_ = {};
  stale_ = false;
  redraw_ = false;
}

bool SdlWindow::PumpEvents(HostInput* input) {
  bool pressed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    pressed = HandleEvent(event, input) || pressed;
  }
  Draw();
  return pressed;
}

bool SdlWindow::HandleEvent(const SDL_Event& event, HostInput* input) {
  switch (event.type) {
    case SDL_QUIT:
      input->quit = true;
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input->quit = true;
          return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (view_) view_->Reset();
          redraw_ = true;
          return false;
        default:
          return false;
      }
    case SDL_MOUSEBUTTONDOWN:
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (view_) view_->Reset();
      redraw_ = true;
      return false;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      switch (key_map_.Map(event, &input->keys)) {
        case WindowCommand::kToggleFullscreen:
          ToggleFullscreen();
          return false;
        case WindowCommand::kScreenshot:
          SaveScreenshot();
          return false;
        case WindowCommand::kNone:
          return event.type == SDL_KEYDOWN;
      }
      return false;
    default:
      return false;
  }
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  bool fullscreen = false;
  if (own_fullscreen_ || !HasWindowManager(window_.get())) {
    ToggleOwnFullscreen();
    fullscreen = own_fullscreen_;
  } else {
    fullscreen = (SDL_GetWindowFlags(window_.get()) &
                  SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    SDL_SetWindowFullscreen(window_.get(),
                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  if (view_) view_->Reset();
  redraw_ = true;
}

void SdlWindow::ToggleOwnFullscreen() {
  SDL_Window* window = window_.get();
  if (own_fullscreen_) {
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    own_fullscreen_ = false;
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)),
                           &bounds) != 0) {
    return;
  }
  SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  SDL_RaiseWindow(window);
  own_fullscreen_ = true;
}

void SdlWindow::SaveScreenshot() {
  if (!have_frame_ && !text_) return;
  std::string error;
  const std::optional<std::filesystem::path> path =
      text_ ? SaveNextTextScreenshot(options_.screenshot_dir, *text_,
                                     text_palette_, &error)
            : SaveNextScreenshot(options_.screenshot_dir, *pixels_, *dac_,
                                 &error);
  if (path) {
    const std::string name =
        EscapeForTerminal(path->lexically_normal().string());
    *options_.err << "yule: saved " << name << '\n';
    SetTitle(std::string(kTitle) + ": saved " + name, kMessageTime);
    return;
  }
  PrintLine(*options_.err, "yule", "screenshot not saved: " + error);
  SetTitle(std::string(kTitle) + ": screenshot not saved", kMessageTime);
}

void SdlWindow::SetTitle(const std::string& title, Clock::duration how_long) {
  if (!window_) return;
  SDL_SetWindowTitle(window_.get(), title.c_str());
  title_until_ = Clock::now() + how_long;
}

void SdlWindow::RunDeadlines(Clock::time_point now) {
  if (now < title_until_) return;
  title_until_ = Clock::time_point::max();
  if (window_) SDL_SetWindowTitle(window_.get(), kTitle);
}

}  // namespace yule
