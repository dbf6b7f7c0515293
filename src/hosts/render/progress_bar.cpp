#include "hosts/render/progress_bar.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "hosts/render/progress_line.h"

namespace yule {
namespace {

// The scenes' lengths in the default show with the autoplay, in ms.
constexpr std::array<Nanos, kSceneCount> kUsualLengths = {
    3053 * kMillisecond,  14468 * kMillisecond,
    3367 * kMillisecond,  1484 * kMillisecond,
    15995 * kMillisecond, 2782 * kMillisecond,
    2940 * kMillisecond,  0};

// A scene ends no sooner than this share of its usual length is reckoned.
constexpr double kMostOfAScene = 0.95;

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool enabled, Nanos from,
                         std::optional<Nanos> to, std::function<int()> columns)
    : out_(out),
      enabled_(enabled),
      from_(from),
      to_(to),
      columns_(std::move(columns)),
      lengths_(kUsualLengths) {}

void ProgressBar::ExpectScene(std::string_view scene, Nanos length) {
  const int index = SceneIndex(scene);
  if (index >= 0) lengths_[index] = length;
}

double ProgressBar::Done(std::string_view scene, Nanos time) {
  if (scene != scene_) {
    scene_ = std::string(scene);
    scene_start_ = time;
  }
  if (to_) {
    return std::clamp(
        static_cast<double>(time - from_) / static_cast<double>(*to_ - from_),
        0.0, 1.0);
  }
  const int index = std::max(SceneIndex(scene), 0);
  const Nanos before =
      std::accumulate(lengths_.begin(), lengths_.begin() + index, Nanos{0});
  const double within =
      std::min(static_cast<double>(time - scene_start_),
               kMostOfAScene * static_cast<double>(lengths_[index]));
  const double total = static_cast<double>(
      std::accumulate(lengths_.begin(), lengths_.end(), Nanos{0}));
  return std::clamp((static_cast<double>(before) + within) / total, 0.0, 1.0);
}

void ProgressBar::Update(std::string_view scene, Nanos time,
                         std::int64_t frames) {
  if (!enabled_) return;
  const double done = Done(scene, time);
  const auto now = std::chrono::steady_clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + std::chrono::milliseconds(100);
  ProgressState state{scene, time, frames, done, std::nullopt};
  if (done > 0.02 && done < 1) {
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    state.seconds_left = static_cast<int>(elapsed * (1 - done) / done + 0.5);
  }
  out_ << "\r\x1b[K" << ProgressLine(state, columns_ ? columns_() : 0)
       << std::flush;
  // A draw cut short (a signal in the middle of a write to the terminal) is
  // no failure of the stream: the lines after it, the interrupted one
  // among them, must still be written.
  out_.clear();
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  out_ << "\r\x1b[K" << std::flush;
  out_.clear();
  shown_ = false;
}

}  // namespace yule
