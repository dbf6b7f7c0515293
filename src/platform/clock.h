#ifndef YULE_PLATFORM_CLOCK_H_
#define YULE_PLATFORM_CLOCK_H_

#include <cstdint>

#include "platform/types.h"

namespace yule {

// The instants of the emulated machine's two periodic events. Each instant is
// computed exactly from its index, never by adding up a rounded period: an
// instant a hair early would make a frame miss its retrace window.
class MachineTiming {
 public:
  // 25.175 MHz pixel clock, 800 x 449 clocks a frame: 70.0863 Hz.
  static Nanos RefreshInstant(std::int64_t k);
  // 1193182 Hz timer input divided by 65536: 18.2065 Hz.
  static Nanos TickInstant(std::int64_t j);
  // The index of the last refresh instant at or before t (t >= 0).
  static std::int64_t RefreshIndexAt(Nanos t);
  // The index of the last tick instant at or before t (t >= 0).
  static std::int64_t TickIndexAt(Nanos t);

  // The retrace window that opens at every refresh instant.
  static constexpr Nanos kRetraceLength = 64 * kMicrosecond;
};

}  // namespace yule

#endif  // YULE_PLATFORM_CLOCK_H_
