#include "scenes2d/greetings_banner.h"

namespace yule {

GreetingsBanner::GreetingsBanner(Display& display) : display_(display) {}

void GreetingsBanner::RunGreetingsBanner() {}

}  // namespace yule
