#ifndef YULE_HOSTS_WINDOW_PACING_CLOCK_H_
#define YULE_HOSTS_WINDOW_PACING_CLOCK_H_

#include <chrono>

#include "hosts/window/window_link.h"
#include "platform/types.h"

namespace yule {

// The real time that the window paces the show to: the steady clock in the
// program, a clock of their own in tests, which then run at full speed and
// see the same times on every machine.
class PacingClock {
 public:
  virtual ~PacingClock() = default;
  // Real time since the clock's own origin.
  virtual Nanos Now() = 0;
  // Sleeps until Now() has reached `until`, or less when input arrives
  // on `link` meanwhile.
  virtual void SleepUntil(Nanos until, WindowLink& link) = 0;
};

class SteadyPacingClock final : public PacingClock {
 public:
  Nanos Now() override;
  void SleepUntil(Nanos until, WindowLink& link) override;

 private:
  WindowLink::Clock::time_point origin_ = WindowLink::Clock::now();
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_PACING_CLOCK_H_
