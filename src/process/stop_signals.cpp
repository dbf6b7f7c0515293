#include "process/stop_signals.h"

#include <atomic>
#include <cerrno>

#include "process/stop_cleanup.h"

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

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time on a thread, whichever signals come together.
  sigemptyset(&action.sa_mask);
  for (int each : StopSignals::kSignals) sigaddset(&action.sa_mask, each);
  action.sa_flags = 0;  // no SA_RESTART: blocked calls return with EINTR
  sigaction(signal, &action, nullptr);
}

bool IsIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Only async-signal-safe calls: atomics, sigaction, raise, and what
// RemoveTrackedTemporaries makes.
void OnStopSignal(int signal) {
  const int saved_errno = errno;
  int none = 0;
  if (RaisedSignal().compare_exchange_strong(none, signal)) {
    SetAction(SIGPIPE, SIG_IGN);
    errno = saved_errno;
    return;
  }
  RemoveTrackedTemporaries();
  SetAction(signal, SIG_DFL);
  // Held off until the handler returns, then the default action: the exit
  // status says which signal ended the process.
  raise(signal);
  errno = saved_errno;
}

}  // namespace

StopSignals::StopSignals() {
  RaisedSignal().store(0);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    // What the user set aside before starting us (nohup, a background job)
    // is not ours to take back.
    if (!IsIgnored(previous_[i])) SetAction(kSignals[i], OnStopSignal);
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
