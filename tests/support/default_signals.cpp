#include "support/default_signals.h"

namespace yule::testing {

DefaultSignals::DefaultSignals() {
  for (std::size_t i = 0; i < StopSignals::kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(StopSignals::kSignals[i], &action, &saved_[i]);
  }
}

DefaultSignals::~DefaultSignals() {
  for (std::size_t i = 0; i < StopSignals::kSignals.size(); ++i) {
    sigaction(StopSignals::kSignals[i], &saved_[i], nullptr);
  }
}

}  // namespace yule::testing
