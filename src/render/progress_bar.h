#ifndef YULE_RENDER_PROGRESS_BAR_H_
#define YULE_RENDER_PROGRESS_BAR_H_

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/types.h"

namespace yule {

// One status line on a terminal: scene, emulated time, frames written,
// redrawn at most ten times a real second. Disabled, it writes nothing.
class ProgressBar {
 public:
  ProgressBar(std::ostream& out, bool enabled);

  void Update(std::string_view scene, Nanos time, std::int64_t frames);
  // Wipes the line, so that what follows starts on a clean one.
  void Clear();

 private:
  std::ostream& out_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point next_draw_{};
};

}  // namespace yule

#endif  // YULE_RENDER_PROGRESS_BAR_H_
