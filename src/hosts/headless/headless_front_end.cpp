/*
 * Runs the machine without a display: Poll hands out scheduled keys as emulated time reaches them,
 * while the other calls count or record what the show does and pass frames, scenes and texts to
 * observers that are set.
 */
#include "hosts/headless/headless_front_end.h"

namespace yule {

void HeadlessFrontEnd::ScheduleKey(Nanos at, BiosKey key) {
  keys_.emplace(at, key);
}

void HeadlessFrontEnd::Present(const Frame& frame) {
  ++frames_presented_;
  if (frame.changed()) ++frames_changed_;
  if (frame_observer_) frame_observer_(frame);
}

HostInput HeadlessFrontEnd::Poll(Nanos now) {
  HostInput input;
  // The map is sorted by time, so the first later key ends the loop: of keys at 10, 20 and 30,
  // Poll(20) takes two.
  while (!keys_.empty() && keys_.begin()->first <= now) {
    input.keys.push_back(keys_.begin()->second);
    keys_.erase(keys_.begin());
  }
  return input;
}

Nanos HeadlessFrontEnd::NextInputTime() const {
  return keys_.empty() ? kNever : keys_.begin()->first;
}

void HeadlessFrontEnd::ModeChanged(bool graphics) {
  mode_changes_.push_back(graphics);
}

void HeadlessFrontEnd::SceneStarted(std::string_view scene, Nanos time) {
  scenes_.emplace_back(std::string(scene), time);
  if (scene_observer_) scene_observer_(scene, time);
}

void HeadlessFrontEnd::PresentText(const TextFrame& frame) {
  ++texts_presented_;
  if (text_observer_) text_observer_(frame);
}

}  // namespace yule
