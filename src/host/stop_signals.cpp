#include "host/stop_signals.h"

#include <atomic>
#include <cassert>

namespace yule {
namespace {

// A signal handler gets no context pointer, so the caught signal cannot live
// in the object: it is one lock-free atomic, constant-initialised, written
// by the handler and read by the main line.
std::atomic<int>& RaisedSignal() {
  static std::atomic<int> raised{0};
  return raised;
}
static_assert(std::atomic<int>::is_always_lock_free);

void SetAction(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocked calls return with EINTR
  sigaction(signal, &action, previous);
}

// Only async-signal-safe calls: an atomic store and sigaction.
void OnStopSignal(int signal) {
  int none = 0;
  RaisedSignal().compare_exchange_strong(none, signal);
  for (int each : StopSignals::kSignals) {
    SetAction(each, each == SIGPIPE ? SIG_IGN : SIG_DFL, nullptr);
  }
}

}  // namespace

StopSignals::StopSignals() {
  RaisedSignal().store(0);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    SetAction(kSignals[i], OnStopSignal, &previous_[i]);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

int StopSignals::raised() const {
  return RaisedSignal().load(std::memory_order_relaxed);
}

std::string_view SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGALRM:
      return "SIGALRM";
    case SIGPIPE:
      return "SIGPIPE";
    default:
      return "a signal";
  }
}

}  // namespace yule
