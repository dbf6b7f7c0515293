#include "render/progress_bar.h"

#include <cstdio>
#include <string>

#include "sequence/scene_names.h"

namespace yule {

ProgressBar::ProgressBar(std::ostream& out, bool enabled)
    : out_(out), enabled_(enabled) {}

void ProgressBar::Update(std::string_view scene, Nanos time,
                         std::int64_t frames) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + std::chrono::milliseconds(100);
  // The bar fills scene by scene: a show's length is not known ahead.
  const int done = SceneIndex(scene) + 1;
  std::string bar(kSceneCount, '.');
  bar.replace(0, done, done, '#');
  char line[160];
  std::snprintf(
      line, sizeof line, "\r\x1b[Kyule-render [%s] %-8.*s %8.2f s  %lld frames",
      bar.c_str(), static_cast<int>(scene.size()), scene.data(),
      static_cast<double>(time) / kSecond, static_cast<long long>(frames));
  out_ << line << std::flush;
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  out_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace yule
