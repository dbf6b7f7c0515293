#ifndef YULE_FRAME_CHANGED_RECT_H_
#define YULE_FRAME_CHANGED_RECT_H_

#include <optional>

#include "platform/types.h"

namespace yule {

// A rectangle of pixels: [x0, x1) across, [y0, y1) down.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle that holds every pixel where the two pages differ;
// none when they are the same.
std::optional<PixelRect> ChangedRect(const Page& before, const Page& after);

}  // namespace yule

#endif  // YULE_FRAME_CHANGED_RECT_H_
