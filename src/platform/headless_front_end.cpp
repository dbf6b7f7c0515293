#include "platform/headless_front_end.h"

#include "platform/platform.h"

namespace yule {

void HeadlessFrontEnd::ScheduleKey(Nanos at, BiosKey key) {
  keys_.emplace(at, key);
}

void HeadlessFrontEnd::Present(const Frame& frame) {
  ++frames_presented_;
  if (frame.changed) ++frames_changed_;
  if (frame_observer_) frame_observer_(frame);
}

void HeadlessFrontEnd::Sync(Platform& platform) {
  while (!keys_.empty() && keys_.begin()->first <= platform.now()) {
    if (!platform.PushKey(keys_.begin()->second)) ++keys_dropped_;
    keys_.erase(keys_.begin());
  }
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

}  // namespace yule
