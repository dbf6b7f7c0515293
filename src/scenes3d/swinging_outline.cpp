#include "scenes3d/swinging_outline.h"

namespace yule {

SwingingOutline::SwingingOutline(Display& display) : display_(display) {}

void SwingingOutline::InitOutline() {}

void SwingingOutline::RunSwingingOutline() {}

}  // namespace yule
