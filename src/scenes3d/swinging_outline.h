#ifndef YULE_SCENES3D_SWINGING_OUTLINE_H_
#define YULE_SCENES3D_SWINGING_OUTLINE_H_

#include "display/display.h"

namespace yule {

// The green outline that swings over the fading tree, then leaves its trail.
class SwingingOutline {
 public:
  explicit SwingingOutline(Display& display);
  void InitOutline();
  void RunSwingingOutline();

 private:
  Display& display_;
};

}  // namespace yule

#endif  // YULE_SCENES3D_SWINGING_OUTLINE_H_
