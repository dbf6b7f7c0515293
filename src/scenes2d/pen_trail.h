#ifndef YULE_SCENES2D_PEN_TRAIL_H_
#define YULE_SCENES2D_PEN_TRAIL_H_

#include "display/display.h"

namespace yule {

// The red ribbon drawn along its six-piece path, ending in a bow.
class PenTrail {
 public:
  explicit PenTrail(Display& display);
  void RunPenTrail();

 private:
  Display& display_;
};

}  // namespace yule

#endif  // YULE_SCENES2D_PEN_TRAIL_H_
