#ifndef YULE_SCENES3D_CLOSING_SCENE_H_
#define YULE_SCENES3D_CLOSING_SCENE_H_

#include "display/display.h"

namespace yule {

// The gift box with the globe, the greeting, the zoom and the fade.
class ClosingScene {
 public:
  explicit ClosingScene(Display& display);
  void RunClosingScene();

 private:
  Display& display_;
};

}  // namespace yule

#endif  // YULE_SCENES3D_CLOSING_SCENE_H_
