#ifndef YULE_PLATFORM_PIXEL_RECT_H_
#define YULE_PLATFORM_PIXEL_RECT_H_

#include "platform/types.h"

namespace yule {

// A rectangle of screen pixels: [x0, x1) across, [y0, y1) down; empty when
// it holds no pixel.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// The smallest rectangle that holds both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);

// The smallest rectangle that holds every pixel where the two pages differ;
// empty when they are the same.
PixelRect ChangedRect(const Page& before, const Page& after);

// Where `after` can look different from `before`: the whole screen when the
// DAC differs, else where the pages differ.
PixelRect ChangedRect(const Picture& before, const Picture& after);

}  // namespace yule

#endif  // YULE_PLATFORM_PIXEL_RECT_H_
