#ifndef YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_
#define YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_

#include "platform/types.h"

namespace yule {

// Where the picture goes in a window of a given size, and how it gets there:
// first a nearest-neighbour enlargement by the largest whole factors that
// still fit (every source pixel the same number of texels), then one linear
// fit to the 4:3 rectangle, which only blends at the pixel edges. The smaller
// factor keeps the software renderers' work down.
struct ViewLayout {
  static constexpr int kMaxPrescale = 8;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int prescale_x = 1;
  int prescale_y = 1;

  // The largest 4:3 rectangle centred in the window, for a picture of
  // source_width x source_height (the graphics mode's, or the text mode's).
  static ViewLayout Fit(int window_width, int window_height,
                        int source_width = kScreenWidth,
                        int source_height = kScreenHeight);
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_
