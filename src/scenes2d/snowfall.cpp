#include "scenes2d/snowfall.h"

namespace yule {

Snowfall::Snowfall(Display& display) : display_(display) {}

void Snowfall::InitSnowHeap() {}

void Snowfall::InitSnow() {}

void Snowfall::StartSnow() {
  saved_vector_ = display_.platform.GetTimerVector();
  display_.platform.SetTimerVector(this);
}

void Snowfall::StopSnow() { display_.platform.SetTimerVector(saved_vector_); }

void Snowfall::OnTick() {
  if (saved_vector_ != nullptr) saved_vector_->OnTick();
}

}  // namespace yule
