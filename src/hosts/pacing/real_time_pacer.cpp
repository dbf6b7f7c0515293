/*
 * Measures the emulated clock against real time to find the sleep needed, moving the origin when
 * the lag grows too large.
 */
#include "hosts/pacing/real_time_pacer.h"

namespace yule {

Nanos RealTimePacer::SleepNeeded(Nanos emulated, Nanos real_now) {
  if (stopped_) return 0;
  if (!started_) {
    started_ = true;
    origin_ = real_now - emulated;
  }
  const Nanos ahead = origin_ + emulated - real_now;
  if (ahead < -kMaxLag) {
    origin_ = real_now - emulated;
    ++rebases_;
    quiet_until_ = emulated + kLead;
    return 0;
  }
  if (ahead > kLead) return ahead;
  // When 3 ms behind, `ahead` is -3 ms, so the next 4 ms need no check.
  quiet_until_ = emulated + (kLead - ahead);
  return 0;
}

}  // namespace yule
