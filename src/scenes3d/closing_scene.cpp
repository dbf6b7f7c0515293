#include "scenes3d/closing_scene.h"

namespace yule {

ClosingScene::ClosingScene(Display& display) : display_(display) {}

void ClosingScene::RunClosingScene() {}

}  // namespace yule
