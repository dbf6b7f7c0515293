#ifndef YULE_SCENES2D_GREETINGS_BANNER_H_
#define YULE_SCENES2D_GREETINGS_BANNER_H_

#include "display/display.h"

namespace yule {

// The golden banner that sags and rises while its stripes cycle.
class GreetingsBanner {
 public:
  explicit GreetingsBanner(Display& display);
  void RunGreetingsBanner();

 private:
  Display& display_;
};

}  // namespace yule

#endif  // YULE_SCENES2D_GREETINGS_BANNER_H_
