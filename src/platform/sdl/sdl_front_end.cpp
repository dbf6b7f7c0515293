#include "platform/sdl/sdl_front_end.h"

#include <time.h>

#include <algorithm>
#include <utility>

#include "platform/platform.h"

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
  window_.SetGraphics(graphics, &pending_);
}

void SdlFrontEnd::Deliver(WindowInput& input, Platform& platform) {
  // A full buffer drops the key, as the BIOS does.
  for (const BiosKey& key : input.keys) platform.PushKey(key);
  if (input.quit) BeginQuit(platform);
  input = WindowInput{};
}

void SdlFrontEnd::Sync(Platform& platform) {
  Deliver(pending_, platform);
  if (!quitting_ && options_.signals && options_.signals->raised()) {
    BeginQuit(platform);
  }
  if (quitting_) return;
  const Nanos emulated = platform.now();
  if (!pacer_.MaySleep(emulated)) return;
  Nanos real = RealNow();
  if (real - last_pump_ >= kPumpInterval) {
    PumpEvents(platform);
    if (quitting_) return;
    real = RealNow();
  }
  for (;;) {
    const Nanos sleep = pacer_.SleepNeeded(emulated, real);
    if (sleep == 0) break;
    SleepFor(sleep, platform);
    if (quitting_) return;
    real = RealNow();
  }
}

void SdlFrontEnd::PumpEvents(Platform& platform) {
  WindowInput input;
  window_.PumpEvents(&input);
  window_.RunDeadlines(std::chrono::steady_clock::now());
  Deliver(input, platform);
  last_pump_ = RealNow();
}

void SdlFrontEnd::SleepFor(Nanos duration, Platform& platform) {
  if (!window_.waits_for_events()) {
    // Drivers without an event wait would poll every millisecond inside
    // SDL; sleeping in slices of our own wakes far less often.
    const Nanos slice = std::min(duration, kSleepSlice);
    timespec request{static_cast<time_t>(slice / kSecond),
                     static_cast<long>(slice % kSecond)};
    nanosleep(&request, nullptr);
    PumpEvents(platform);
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
    Deliver(input, platform);
    PumpEvents(platform);
  } else {
    last_pump_ = RealNow();
  }
}

void SdlFrontEnd::BeginQuit(Platform& platform) {
  if (quitting_) return;
  quitting_ = true;
  pacer_.Stop();
  platform.RequestQuit();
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
