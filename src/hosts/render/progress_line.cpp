#include "hosts/render/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace yule {
namespace {

constexpr std::string_view kName = "yule-render ";
constexpr int kBarCells = 20;
// Narrower than this, the bar says too little to keep.
constexpr int kFewestBarCells = 10;

// "[#####.....] ": filled by the share the percentage shows.
std::string Bar(double done, int cells) {
  const int filled = static_cast<int>(done * cells);
  return "[" + std::string(filled, '#') + std::string(cells - filled, '.') +
         "] ";
}

// snprintf into a string, cut at 63 characters.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
  char text[64];
  const int used = std::snprintf(text, sizeof text, format, args...);
  return std::string(
      text, used < 0 ? 0 : std::min<std::size_t>(used, sizeof text - 1));
}

// The scene, the time, the frames if asked, the share and the time left.
std::string Figures(const ProgressState& state, bool frames) {
  std::string line =
      Printed("%-8.*s %8.2f s", static_cast<int>(state.scene.size()),
              state.scene.data(), static_cast<double>(state.time) / kSecond);
  if (frames) {
    line += Printed("  %lld frames", static_cast<long long>(state.frames));
  }
  line += Printed("  %3d%%", static_cast<int>(state.done * 100));
  if (state.seconds_left) {
    line += Printed("  %d:%02d left", *state.seconds_left / 60,
                    *state.seconds_left % 60);
  }
  return line;
}

// The bar as wide as `room` allows after `fixed`, or none.
std::optional<std::string> FittedBar(double done, std::size_t fixed,
                                     int columns) {
  const int room = columns - static_cast<int>(fixed) - 3;  // "[", "] "
  if (room < kFewestBarCells) return std::nullopt;
  return Bar(done, std::min(room, kBarCells));
}

}  // namespace

std::string ProgressLine(const ProgressState& state, int columns) {
  if (columns <= 0) columns = kUnknownColumns;
  const auto fits = [columns](const std::string& line) {
    return static_cast<int>(line.size()) <= columns;
  };
  const std::string figures = Figures(state, true);
  if (auto bar =
          FittedBar(state.done, kName.size() + figures.size(), columns)) {
    return std::string(kName) + *bar + figures;
  }
  if (auto bar = FittedBar(state.done, figures.size(), columns)) {
    return *bar + figures;
  }
  if (fits(figures)) return figures;
  const std::string fewer = Figures(state, false);
  return fewer.substr(0, static_cast<std::size_t>(columns));
}

}  // namespace yule
