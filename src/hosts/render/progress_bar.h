#ifndef YULE_HOSTS_RENDER_PROGRESS_BAR_H_
#define YULE_HOSTS_RENDER_PROGRESS_BAR_H_

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "names/scene_names.h"
#include "platform/types.h"

namespace yule {

// One status line on a terminal: scene, emulated time, frames written, the
// share of the work done and the real time left, redrawn at most ten times
// a real second, never wider than the terminal. Disabled, it writes nothing.
class ProgressBar {
 public:
  // The range rendered; without an end the show's length is reckoned from
  // the usual lengths of its scenes. `columns` tells the terminal's width at
  // each draw (none, or 0: unknown).
  ProgressBar(std::ostream& out, bool enabled, Nanos from = 0,
              std::optional<Nanos> to = std::nullopt,
              std::function<int()> columns = {});

  // A scene's length as planned (the letter's autoplay).
  void ExpectScene(std::string_view scene, Nanos length);
  void Update(std::string_view scene, Nanos time, std::int64_t frames);
  // The share of the work done at `time` in `scene`, 0 to 1.
  double Done(std::string_view scene, Nanos time);
  // Wipes the line, so that what follows starts on a clean one.
  void Clear();

 private:
  std::ostream& out_;
  bool enabled_;
  Nanos from_;
  std::optional<Nanos> to_;
  std::function<int()> columns_;
  std::array<Nanos, kSceneCount> lengths_;
  std::string scene_;
  Nanos scene_start_ = 0;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ =
      std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point next_draw_{};
};

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_PROGRESS_BAR_H_
