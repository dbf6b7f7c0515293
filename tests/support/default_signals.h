#ifndef YULE_TESTS_SUPPORT_DEFAULT_SIGNALS_H_
#define YULE_TESTS_SUPPORT_DEFAULT_SIGNALS_H_

#include <signal.h>

#include <array>

#include "process/stop_signals.h"

namespace yule::testing {

// The stop signals at their default actions while alive, whatever the test
// program was started with (a signal ignored under nohup or in a background
// job stays ignored in what the test starts), so that a test of catching
// them means what it says. The actions from before come back at the end.
class DefaultSignals {
 public:
  DefaultSignals();
  DefaultSignals(const DefaultSignals&) = delete;
  DefaultSignals& operator=(const DefaultSignals&) = delete;
  ~DefaultSignals();

 private:
  std::array<struct sigaction, StopSignals::kSignals.size()> saved_{};
};

}  // namespace yule::testing

#endif  // YULE_TESTS_SUPPORT_DEFAULT_SIGNALS_H_
