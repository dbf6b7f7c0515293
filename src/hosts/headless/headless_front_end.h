#ifndef YULE_HOSTS_HEADLESS_HEADLESS_FRONT_END_H_
#define YULE_HOSTS_HEADLESS_HEADLESS_FRONT_END_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/front_end.h"
#include "platform/keyboard.h"

namespace yule {

// The machine without a window: keys come from a schedule on the emulated
// clock, and frames go to an optional observer. Everything is deterministic.
class HeadlessFrontEnd : public FrontEnd {
 public:
  using FrameObserver = std::function<void(const Frame&)>;
  using SceneObserver = std::function<void(std::string_view, Nanos)>;
  using TextObserver = std::function<void(const TextFrame&)>;

  // The key enters the keyboard buffer at the first yield point at or after
  // `at`. Keys at the same instant keep their order.
  void ScheduleKey(Nanos at, BiosKey key);
  void set_frame_observer(FrameObserver observer) {
    frame_observer_ = std::move(observer);
  }
  void set_scene_observer(SceneObserver observer) {
    scene_observer_ = std::move(observer);
  }
  void set_text_observer(TextObserver observer) {
    text_observer_ = std::move(observer);
  }

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  Nanos NextInputTime() const override;
  void ModeChanged(bool graphics) override;
  void SceneStarted(std::string_view scene, Nanos time) override;
  void PresentText(const TextFrame& frame) override;

  std::int64_t frames_presented() const { return frames_presented_; }
  std::int64_t frames_changed() const { return frames_changed_; }
  const std::vector<std::pair<std::string, Nanos>>& scenes() const {
    return scenes_;
  }
  const std::vector<bool>& mode_changes() const { return mode_changes_; }
  int texts_presented() const { return texts_presented_; }

 private:
  std::multimap<Nanos, BiosKey> keys_;
  FrameObserver frame_observer_;
  SceneObserver scene_observer_;
  TextObserver text_observer_;
  int texts_presented_ = 0;
  std::int64_t frames_presented_ = 0;
  std::int64_t frames_changed_ = 0;
  std::vector<std::pair<std::string, Nanos>> scenes_;
  std::vector<bool> mode_changes_;
};

}  // namespace yule

#endif  // YULE_HOSTS_HEADLESS_HEADLESS_FRONT_END_H_
