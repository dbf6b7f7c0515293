/*
 * Counts time from origin_ on the link's clock, and adds origin_ back for the link's absolute
 * deadline.
 */
#include "hosts/window/pacing_clock.h"

namespace yule {

Nanos SteadyPacingClock::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             WindowLink::Clock::now() - origin_)
      .count();
}

void SteadyPacingClock::SleepUntil(Nanos until, WindowLink& link) {
  link.WaitForInput(origin_ + std::chrono::nanoseconds(until));
}

}  // namespace yule
