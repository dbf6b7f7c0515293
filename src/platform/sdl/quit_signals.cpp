#include "platform/sdl/quit_signals.h"

#include <atomic>

namespace yule {
namespace {

// A signal handler gets no context pointer, so its flag cannot live in the
// object: it is one lock-free atomic, constant-initialised, set by the
// handler and read by the main line.
std::atomic<bool>& RaisedFlag() {
  static std::atomic<bool> raised{false};
  return raised;
}
static_assert(std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int) { RaisedFlag().store(true, std::memory_order_relaxed); }

}  // namespace

QuitSignals::QuitSignals() {
  RaisedFlag().store(false);
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &previous_int_);
  sigaction(SIGTERM, &action, &previous_term_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &previous_int_, nullptr);
  sigaction(SIGTERM, &previous_term_, nullptr);
}

bool QuitSignals::raised() const {
  return RaisedFlag().load(std::memory_order_relaxed);
}

}  // namespace yule
