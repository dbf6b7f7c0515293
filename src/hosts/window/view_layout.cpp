/*
 * Fits a 4:3 rectangle into a window and centres it, in whole pixels.
 */
#include "hosts/window/view_layout.h"

#include <algorithm>
#include <cstdint>

namespace yule {

ViewLayout ViewLayout::Fit(int window_width, int window_height) {
  ViewLayout layout;
  window_width = std::max(window_width, 1);
  window_height = std::max(window_height, 1);
  // For 1920x1080, 5760 > 4320: the height stays 1080, the width becomes 1440 and x 240.
  if (static_cast<std::int64_t>(window_width) * 3 >
      static_cast<std::int64_t>(window_height) * 4) {
    layout.height = window_height;
    layout.width = std::max(1, window_height * 4 / 3);
  } else {
    layout.width = window_width;
    layout.height = std::max(1, window_width * 3 / 4);
  }
  layout.x = (window_width - layout.width) / 2;
  layout.y = (window_height - layout.height) / 2;
  return layout;
}

}  // namespace yule
