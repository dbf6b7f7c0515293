#ifndef YULE_SCENES2D_SNOWFALL_H_
#define YULE_SCENES2D_SNOWFALL_H_

#include "display/display.h"
#include "platform/platform.h"

namespace yule {

// The snow that falls from the timer tick over BackgroundPage and piles up.
class Snowfall : public TimerHandler {
 public:
  explicit Snowfall(Display& display);

  void InitSnowHeap();
  void InitSnow();
  void StartSnow();
  void StopSnow();
  // SnowTick.
  void OnTick() override;

 private:
  Display& display_;
  TimerHandler* saved_vector_ = nullptr;
};

}  // namespace yule

#endif  // YULE_SCENES2D_SNOWFALL_H_
