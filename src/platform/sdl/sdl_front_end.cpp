#include "platform/sdl/sdl_front_end.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "frame/frame_image.h"
#include "platform/sdl/screenshot.h"

namespace yule {
namespace {

constexpr int kWindowWidth = 3 * kScreenWidth;
constexpr int kWindowHeight = 3 * kScreenHeight * 6 / 5;
// Input is looked at least this often while the show runs ahead of time.
constexpr Nanos kPumpInterval = 2 * kMillisecond;
// The longest sleep between two looks at input where SDL cannot wait for it.
constexpr Nanos kSleepSlice = 5 * kMillisecond;

// Video drivers whose event wait sleeps until input or the timeout.
bool DriverWaitsForEvents(const char* driver) {
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return name == "x11" || name == "wayland" || name == "windows" ||
         name == "cocoa";
}

// Video drivers that show nothing: drawing for them would be wasted work.
bool DriverShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view name = driver;
  return name == "dummy" || name == "offscreen";
}

}  // namespace

SdlFrontEnd::SdlFrontEnd() : SdlFrontEnd(Options{}) {}

SdlFrontEnd::SdlFrontEnd(Options options) : options_(std::move(options)) {}

SdlFrontEnd::~SdlFrontEnd() {
  DestroyWindow();
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlFrontEnd::Open(std::string* error) {
  if (!sdl_started_) {
    // Our own handlers turn SIGINT and SIGTERM into a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The show paces itself from its own clock; waiting for the monitor
    // would stall the emulated timeline.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Where OpenGL is Mesa's software rasteriser (a server without a GPU),
    // fanning one small frame out to every core costs more in wake-ups than
    // it saves; one thread draws a 70 Hz frame with ease. A GPU driver
    // ignores this, and a value the user set is kept.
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
    waits_for_events_ = DriverWaitsForEvents(driver);
    draws_ = !DriverShowsNothing(driver);
  }
  return window_ != nullptr || CreateWindow(error);
}

Nanos SdlFrontEnd::RealNow() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now() - start_)
      .count();
}

bool SdlFrontEnd::CreateWindow(std::string* error) {
  window_.reset(SDL_CreateWindow(
      "yule", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
      kWindowHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  if (window_) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  }
  if (!window_ || !renderer_) {
    *error = SDL_GetError();
    DestroyWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight * 6 / 5);
  SDL_StartTextInput();
  layout_valid_ = false;
  texture_stale_ = true;
  redraw_ = true;
  return true;
}

void SdlFrontEnd::DestroyWindow() {
  scaled_texture_.reset();
  renderer_.reset();
  window_.reset();
}

void SdlFrontEnd::ModeChanged(bool graphics) {
  if (!graphics) {
    DestroyWindow();
    return;
  }
  if (!sdl_started_) return;
  std::string error;
  if (!window_ && !CreateWindow(&error)) {
    *options_.err << "yule: cannot open a window (" << error << ")\n";
    quit_requested_by_host_ = true;
    return;
  }
  if (quitting_) return;
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  redraw_ = true;
}

HostInput SdlFrontEnd::Poll(Nanos now) {
  if (!quitting_ && (quit_requested_by_host_ ||
                     (options_.signals && options_.signals->raised()))) {
    BeginQuit();
  }
  if (!quitting_) Pace(now);
  return std::exchange(input_, {});
}

void SdlFrontEnd::Pace(Nanos emulated) {
  if (!pacer_.MaySleep(emulated)) return;
  Nanos real = RealNow();
  if (real - last_pump_ >= kPumpInterval) {
    PumpEvents();
    if (quitting_) return;
    real = RealNow();
  }
  for (;;) {
    const Nanos sleep = pacer_.SleepNeeded(emulated, real);
    if (sleep == 0) break;
    SleepFor(sleep);
    if (quitting_) return;
    real = RealNow();
  }
}

void SdlFrontEnd::PumpEvents() {
  SDL_Event event;
  while (!quitting_ && SDL_PollEvent(&event)) HandleEvent(event);
  last_pump_ = RealNow();
}

void SdlFrontEnd::SleepFor(Nanos duration) {
  if (!waits_for_events_ || !window_) {
    // Drivers without an event wait would poll every millisecond inside
    // SDL; sleeping in slices of our own wakes far less often.
    const Nanos slice = std::min(duration, kSleepSlice);
    timespec request{static_cast<time_t>(slice / kSecond),
                     static_cast<long>(slice % kSecond)};
    nanosleep(&request, nullptr);
    PumpEvents();
    return;
  }
  // Whole milliseconds, rounded down: the clock may run up to the lead limit
  // ahead, so no finer sleep is needed.
  const int timeout = static_cast<int>(
      std::max<Nanos>(1, std::min<Nanos>(duration / kMillisecond, 1000)));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout)) {
    HandleEvent(event);
    PumpEvents();
  } else {
    last_pump_ = RealNow();
  }
}

void SdlFrontEnd::BeginQuit() {
  quitting_ = true;
  pacer_.Stop();
  input_.quit = true;
  // The rest of the show runs out unseen and at full speed.
  if (window_) SDL_HideWindow(window_.get());
}

void SdlFrontEnd::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      BeginQuit();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          BeginQuit();
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          layout_valid_ = false;
          redraw_ = true;
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          redraw_ = true;
          return;
        default:
          return;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures' contents (or the textures) are gone: build anew.
      scaled_texture_.reset();
      layout_valid_ = false;
      texture_stale_ = true;
      redraw_ = true;
      return;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      KeyInput input = key_map_.Map(event);
      switch (input.command) {
        case KeyInput::Command::kToggleFullscreen:
          ToggleFullscreen();
          break;
        case KeyInput::Command::kScreenshot:
          SaveScreenshot();
          break;
        case KeyInput::Command::kNone:
          break;
      }
      input_.keys.insert(input_.keys.end(), input.keys.begin(),
                         input.keys.end());
      return;
    }
    default:
      return;
  }
}

void SdlFrontEnd::Present(const Frame& frame) {
  if (frame.changed || !have_frame_) {
    *pixels_ = frame.pixels;
    *dac_ = frame.dac;
    have_frame_ = true;
    texture_stale_ = true;
  }
  if (quitting_) return;
  if (pacer_.started() && !pacer_.stopped()) {
    const Nanos lead = pacer_.origin() + frame.time - RealNow();
    max_lead_ = std::max(max_lead_, lead);
    max_lag_ = std::max(max_lag_, -lead);
  }
  if (!window_ || !draws_ || (!texture_stale_ && !redraw_)) return;
  if (SDL_GetWindowFlags(window_.get()) &
      (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
    return;
  }
  Draw();
}

void SdlFrontEnd::UpdateLayout() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  ViewLayout layout = ViewLayout::Fit(width, height);
  // The whole-factor enlargement is done here on the CPU into a streaming
  // texture, so that the renderer makes one pass (the linear fit) a frame:
  // under a software OpenGL that pass is most of the cost.
  if (!scaled_texture_ || layout.prescale_x != layout_.prescale_x ||
      layout.prescale_y != layout_.prescale_y) {
    scaled_texture_.reset(SDL_CreateTexture(
        renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
        kScreenWidth * layout.prescale_x, kScreenHeight * layout.prescale_y));
    if (scaled_texture_) {
      SDL_SetTextureScaleMode(scaled_texture_.get(), SDL_ScaleModeLinear);
    }
    texture_stale_ = true;
  }
  layout_ = layout;
  layout_valid_ = true;
}

void SdlFrontEnd::Draw() {
  if (!layout_valid_) UpdateLayout();
  if (!scaled_texture_) return;
  if (texture_stale_) {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled_texture_.get(), nullptr, &texels, &pitch) != 0) {
      return;
    }
    std::uint32_t argb[256];
    DacToArgb(*dac_, argb);
    PageToArgb(*pixels_, argb, texels, pitch, layout_.prescale_x,
               layout_.prescale_y);
    SDL_UnlockTexture(scaled_texture_.get());
    texture_stale_ = false;
  }
  SDL_Renderer* renderer = renderer_.get();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  // Bars around the picture need clearing; a picture that fills the
  // window covers every pixel anyway.
  if (layout_.width != width || layout_.height != height) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect dest{layout_.x, layout_.y, layout_.width, layout_.height};
  SDL_RenderCopy(renderer, scaled_texture_.get(), nullptr, &dest);
  SDL_RenderPresent(renderer);
  redraw_ = false;
}

void SdlFrontEnd::ToggleFullscreen() {
  if (!window_) return;
  const bool fullscreen =
      (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(),
                          fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  layout_valid_ = false;
  redraw_ = true;
}

void SdlFrontEnd::SaveScreenshot() {
  if (!have_frame_) return;
  std::optional<std::filesystem::path> path =
      NextScreenshotPath(options_.screenshot_dir);
  std::string error;
  if (!path) {
    error = "no free yule-NNN.png name";
  } else if (yule::SaveScreenshot(*path, *pixels_, *dac_, &error)) {
    return;
  }
  *options_.err << "yule: screenshot not saved: " << error << '\n';
}

}  // namespace yule
