#include "scenes2d/pen_trail.h"

namespace yule {

PenTrail::PenTrail(Display& display) : display_(display) {}

void PenTrail::RunPenTrail() {}

}  // namespace yule
