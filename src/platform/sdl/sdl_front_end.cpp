#include "platform/sdl/sdl_front_end.h"

#include <time.h>

#include <algorithm>
#include <utility>

namespace yule {
namespace {

// Input is looked at least this often while the show runs ahead of time.
constexpr Nanos kPumpInterval = 2 * kMillisecond;
// The longest sleep between two looks at input where SDL cannot wait for it.
constexpr Nanos kSleepSlice = 5 * kMillisecond;

SdlWindow::Options WindowOptions(const SdlFrontEnd::Options& options) {
  SdlWindow::Options window;
  window.screenshot_dir = options.screenshot_dir;
  window.err = options.err;
  return window;
}

}  // namespace

SdlFrontEnd::SdlFrontEnd() : SdlFrontEnd(Options{}) {}

SdlFrontEnd::SdlFrontEnd(Options options)
    : options_(std::move(options)), window_(WindowOptions(options_)) {}

Nanos SdlFrontEnd::RealNow() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now() - start_)
      .count();
}

void SdlFrontEnd::ModeChanged(bool graphics) {
  WindowInput input;
  window_.SetGraphics(graphics, &input);
  Take(input);
}

void SdlFrontEnd::Take(WindowInput& input) {
  input_.keys.insert(input_.keys.end(), input.keys.begin(), input.keys.end());
  if (input.quit) BeginQuit();
  input = WindowInput{};
}

HostInput SdlFrontEnd::Poll(Nanos now) {
  if (!quitting_ && options_.signals && options_.signals->raised()) {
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
  WindowInput input;
  window_.PumpEvents(&input);
  window_.RunDeadlines(std::chrono::steady_clock::now());
  Take(input);
  last_pump_ = RealNow();
}

void SdlFrontEnd::SleepFor(Nanos duration) {
  if (!window_.waits_for_events()) {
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
    WindowInput input;
    window_.HandleEvent(event, &input);
    Take(input);
    PumpEvents();
  } else {
    last_pump_ = RealNow();
  }
}

void SdlFrontEnd::BeginQuit() {
  if (quitting_) return;
  quitting_ = true;
  pacer_.Stop();
  input_.quit = true;
  // The rest of the show runs out unseen and at full speed.
  window_.Hide();
}

void SdlFrontEnd::Present(const Frame& frame) {
  if (quitting_) return;
  if (pacer_.started() && !pacer_.stopped()) {
    const Nanos lead = pacer_.origin() + frame.time - RealNow();
    max_lead_ = std::max(max_lead_, lead);
    max_lag_ = std::max(max_lag_, -lead);
  }
  if (frame.changed) window_.ShowFrame(frame.pixels, frame.dac);
}

}  // namespace yule
