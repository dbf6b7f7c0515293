#ifndef YULE_PROCESS_STOP_SIGNALS_H_
#define YULE_PROCESS_STOP_SIGNALS_H_

#include <signal.h>

#include <array>
#include <string_view>

namespace yule {

// Catches, while alive, the signals that would otherwise end the process
// (INT, TERM, HUP, QUIT, USR1, USR2, ALRM, PIPE), so that the program can end
// in order: the window through its closing text, a render or a conversion
// without leaving partial output. A signal ignored when the object is made
// stays ignored: HUP under nohup, INT and QUIT in a background job. The
// handlers are installed without SA_RESTART, so a call blocked in the kernel
// returns with EINTR and the caller sees the stop. From the first signal on,
// SIGPIPE is ignored, so that a write to a closed pipe fails with EPIPE and
// can be reported; any second signal removes the temporaries that
// RemovedOnStop tracks and ends the process at once, killed by that signal.
// One object at a time.
class StopSignals {
 public:
  static constexpr std::array<int, 8> kSignals = {
      SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();

  // The first signal caught, or 0.
  int raised() const;

 private:
  std::array<struct sigaction, kSignals.size()> previous_{};
};

// The name of one of StopSignals::kSignals ("SIGINT"), "a signal" for any
// other.
std::string_view SignalName(int signal);

}  // namespace yule

#endif  // YULE_PROCESS_STOP_SIGNALS_H_
