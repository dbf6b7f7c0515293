#ifndef YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_
#define YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_

#include "frame/look.h"

namespace yule {

// Where the picture goes in a window of a given size: the largest 4:3
// rectangle centred in it, for the graphics mode's page and the text mode's
// screen alike. How the picture fills it is the look's.
struct ViewLayout {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  PictureSize size() const { return {width, height}; }

  static ViewLayout Fit(int window_width, int window_height);
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_VIEW_LAYOUT_H_
