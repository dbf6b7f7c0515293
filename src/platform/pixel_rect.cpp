#include "platform/pixel_rect.h"

#include <algorithm>
#include <cstring>

namespace yule {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
          std::max(a.y1, b.y1)};
}

PixelRect ChangedRect(const Page& before, const Page& after) {
  auto row_differs = [&](int y) {
    return std::memcmp(before.data() + y * kScreenWidth,
                       after.data() + y * kScreenWidth, kScreenWidth) != 0;
  };
  int y0 = 0;
  while (y0 < kScreenHeight && !row_differs(y0)) ++y0;
  if (y0 == kScreenHeight) return {};
  int y1 = kScreenHeight;
  while (!row_differs(y1 - 1)) --y1;
  PixelRect rect{kScreenWidth, y0, 0, y1};
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* a = before.data() + y * kScreenWidth;
    const std::uint8_t* b = after.data() + y * kScreenWidth;
    for (int x = 0; x < rect.x0; ++x) {
      if (a[x] != b[x]) rect.x0 = x;
    }
    for (int x = kScreenWidth - 1; x >= rect.x1; --x) {
      if (a[x] != b[x]) rect.x1 = x + 1;
    }
  }
  return rect;
}

PixelRect ChangedRect(const Picture& before, const Picture& after) {
  if (before.dac != after.dac) return kWholeScreen;
  return ChangedRect(before.pixels, after.pixels);
}

}  // namespace yule
