/*
 * Runs the machine's side of the window. Poll holds emulated time back to real time and gathers
 * input, while the other callbacks post modes and pictures through the shared link. A quit, from a
 * signal or from the window, goes through BeginQuit, which stops the pacer and makes Present and
 * PresentText drop what follows.
 */
#include "hosts/window/sdl_front_end.h"

#include <algorithm>
#include <utility>

namespace yule {

SdlFrontEnd::SdlFrontEnd(WindowLink& link, Options options)
    : link_(link),
      options_(options),
      clock_(options.clock != nullptr ? *options.clock : steady_clock_) {}

void SdlFrontEnd::ModeChanged(bool graphics) { link_.PostMode(graphics); }

void SdlFrontEnd::PresentText(const TextFrame& frame) {
  // A show that was quit ends unseen.
  if (!quitting_) link_.PostText(frame);
}

void SdlFrontEnd::SceneStarted(std::string_view scene, Nanos time) {
  if (!options_.record) return;
  const Nanos late =
      pacer_.started() ? clock_.Now() - (pacer_.origin() + time) : 0;
  report_.scenes.push_back({std::string(scene), time, late});
}

HostInput SdlFrontEnd::Poll(Nanos now) {
  HostInput input;
  if (!quitting_ && options_.signals && options_.signals->raised()) {
    BeginQuit(&input);
  }
  if (!quitting_ && pacer_.MaySleep(now)) Pace(now);
  if (link_.input_pending()) {
    HostInput from_window = link_.TakeInput();
    input.keys = std::move(from_window.keys);
    if (from_window.quit) BeginQuit(&input);
  }
  return input;
}

void SdlFrontEnd::CheckRead() {
  // Counting starts with the first read after the signal, so the 65th such read throws.
  if (options_.signals == nullptr || options_.signals->raised() == 0) return;
  if (++blocks_after_stop_ > kBlocksAfterStop) throw HostStop{};
}

void SdlFrontEnd::Pace(Nanos emulated) {
  for (;;) {
    const Nanos now = clock_.Now();
    // Worked out afresh on each pass, so a sleep that ends early only costs another round.
    const Nanos sleep = pacer_.SleepNeeded(emulated, now);
    report_.rebases = pacer_.rebases();
    if (sleep == 0) return;
    clock_.SleepUntil(now + sleep, link_);
    // Input goes to the machine at once; the next poll sleeps on.
    if (link_.input_pending()) return;
  }
}

void SdlFrontEnd::BeginQuit(HostInput* input) {
  quitting_ = true;
  pacer_.Stop();
  input->quit = true;
}

void SdlFrontEnd::Present(const Frame& frame) {
  // The rest of a show that is ending runs unseen and at full speed.
  if (quitting_) return;
  if (pacer_.started()) {
    // Positive when emulated time is ahead: a frame due at 100 ms but presented at 103 ms gives
    // -3, a lag of 3. Unchanged frames count too, as the test for them comes later.
    const Nanos lead = pacer_.origin() + frame.time - clock_.Now();
    max_lead_ = std::max(max_lead_, lead);
    max_lag_ = std::max(max_lag_, -lead);
  }
  if (!frame.changed()) return;
  if (options_.record) report_.changed.push_back(frame.refresh);
  link_.PostFrame(frame);
}

}  // namespace yule
