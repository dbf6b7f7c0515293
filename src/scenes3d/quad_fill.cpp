#include "scenes3d/quad_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace yule {
namespace {

struct Corner {
  int x;
  int y;
};

// A coordinate a fraction i / lines of the way from `from` to `to`, in the
// order of operations the grid has always used: difference / lines * i.
std::int16_t GridCoordinate(std::int16_t from, std::int16_t to, int i,
                            int lines) {
  const double offset = static_cast<double>(to - from) / lines * i;
  return static_cast<std::int16_t>(std::trunc(from + offset));
}

}  // namespace

void FillQuad(Screen& screen, std::uint16_t x1, std::uint16_t y1,
              std::uint16_t x2, std::uint16_t y2, std::uint16_t x3,
              std::uint16_t y3, std::uint16_t x4, std::uint16_t y4,
              std::uint8_t colour) {
  const std::array<Corner, 4> corners{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  // Each edge is walked from its first corner: the division truncates
  // towards that corner's x.
  constexpr std::array<std::array<int, 2>, 4> kEdges{
      {{3, 0}, {0, 1}, {1, 2}, {2, 3}}};
  const int top = std::max<int>(std::min({y1, y2, y3, y4}), 0);
  const int bottom =
      std::min<int>(std::max({y1, y2, y3, y4}), kScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    int left = 360;
    int right = -1;
    for (const auto& [from, to] : kEdges) {
      const Corner a = corners[from];
      const Corner b = corners[to];
      if (a.y == b.y) continue;
      if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
      // The product is widened past 32 bits only so that corners off the
      // page cannot overflow it; on the page the results are the same.
      const int x = a.x + static_cast<int>(static_cast<std::int64_t>(y - a.y) *
                                           (b.x - a.x) / (b.y - a.y));
      left = std::min(left, x);
      right = std::max(right, x);
    }
    left = std::max(left, 0);
    right = std::min(right, kScreenWidth - 1);
    if (left <= right) {
      screen.HLine(static_cast<std::int16_t>(left),
                   static_cast<std::int16_t>(right),
                   static_cast<std::int16_t>(y), colour);
    }
  }
}

void HatchQuad(Screen& screen, std::int16_t x1, std::int16_t y1,
               std::int16_t x2, std::int16_t y2, std::int16_t x3,
               std::int16_t y3, std::int16_t x4, std::int16_t y4,
               std::uint8_t colour, std::int16_t lines) {
  FillQuad(screen, static_cast<std::uint16_t>(x1),
           static_cast<std::uint16_t>(y1), static_cast<std::uint16_t>(x2),
           static_cast<std::uint16_t>(y2), static_cast<std::uint16_t>(x3),
           static_cast<std::uint16_t>(y3), static_cast<std::uint16_t>(x4),
           static_cast<std::uint16_t>(y4), 0);
  for (int i = 1; i <= lines; ++i) {
    screen.DrawLine(GridCoordinate(x1, x4, i, lines),
                    GridCoordinate(y1, y4, i, lines),
                    GridCoordinate(x2, x3, i, lines),
                    GridCoordinate(y2, y3, i, lines), colour);
    screen.DrawLine(GridCoordinate(x1, x2, i, lines),
                    GridCoordinate(y1, y2, i, lines),
                    GridCoordinate(x4, x3, i, lines),
                    GridCoordinate(y4, y3, i, lines), colour);
  }
}

}  // namespace yule
