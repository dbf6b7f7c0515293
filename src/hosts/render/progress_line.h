#ifndef YULE_HOSTS_RENDER_PROGRESS_LINE_H_
#define YULE_HOSTS_RENDER_PROGRESS_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace yule {

// What the status line of a render tells.
struct ProgressState {
  std::string_view scene;
  Nanos time = 0;  // emulated
  std::int64_t frames = 0;
  double done = 0;  // the share of the work, 0 to 1
  std::optional<int> seconds_left;
};

// The width taken when the terminal's is not known: an 80-column terminal
// with its last column spare.
inline constexpr int kUnknownColumns = 79;

// The status line, at most `columns` wide (0: kUnknownColumns): "yule-render
// [####......] pen     15.00 s  7 frames   50%  0:05 left". Where that is
// too wide the bar narrows, then the program's name goes, then the bar, then
// the frame count; last, the line is cut.
std::string ProgressLine(const ProgressState& state, int columns);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_PROGRESS_LINE_H_
