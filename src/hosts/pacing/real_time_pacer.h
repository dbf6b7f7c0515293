#ifndef YULE_HOSTS_PACING_REAL_TIME_PACER_H_
#define YULE_HOSTS_PACING_REAL_TIME_PACER_H_

#include "platform/types.h"

namespace yule {

// Keeps the emulated clock in step with real time. Real time is read by the
// caller (so tests can pass any clock); the pacer says how long to sleep.
//
// The front end cannot move the machine's clock, so falling behind is met by
// moving the real-time origin forward: the show then continues at its pace
// from where it is, instead of running free until it has caught up.
class RealTimePacer {
 public:
  // The emulated clock may run this far ahead of real time without a sleep.
  static constexpr Nanos kLead = 1 * kMillisecond;
  // A lag up to this much (a slow frame) is made up by not sleeping; a larger
  // one (a slow machine, a stopped process) moves the origin.
  static constexpr Nanos kMaxLag = 50 * kMillisecond;

  // How long to sleep now so that real time reaches `emulated`: 0 when the
  // emulated clock is at most kLead ahead. The first call sets the origin.
  Nanos SleepNeeded(Nanos emulated, Nanos real_now);

  // False while no sleep can be due yet at `emulated`: real time only moves
  // forward, so after a call that found the clock d behind the lead limit, the
  // next d of emulated time needs no look at real time.
  bool MaySleep(Nanos emulated) const {
    return !stopped_ && (!started_ || emulated > quiet_until_);
  }

  // From now on every call asks for no sleep (the show is ending).
  void Stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  bool started() const { return started_; }

  // Real time minus emulated time after the last call, as first set.
  Nanos origin() const { return origin_; }
  int rebases() const { return rebases_; }

 private:
  bool started_ = false;
  bool stopped_ = false;
  Nanos origin_ = 0;
  Nanos quiet_until_ = 0;
  int rebases_ = 0;
};

}  // namespace yule

#endif  // YULE_HOSTS_PACING_REAL_TIME_PACER_H_
