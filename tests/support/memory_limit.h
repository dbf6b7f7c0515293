#ifndef YULE_TESTS_SUPPORT_MEMORY_LIMIT_H_
#define YULE_TESTS_SUPPORT_MEMORY_LIMIT_H_

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace yule::testing {

// A program run under a limit on its address space, in `dir`, with a
// thread stack of 8 MiB whatever the test's own limit, so that a thread's
// start needs the same room on every machine.
struct LimitedProgram {
  std::filesystem::path program;
  std::vector<std::string> args;
  std::filesystem::path dir;
  std::vector<std::string> environment;  // NAME=VALUE, added
  // Sent once the program runs a second thread: a show that would play for
  // minutes is ended once it is under way. 0: none.
  int signal_when_threaded = 0;
};

struct LimitedEnd {
  int code = -1;  // the exit code, 128 + N for signal N; -1: no end
  std::string out;
  std::string err;
};

// Runs `program` under a limit of `kib` KiB, for at most a minute.
LimitedEnd RunUnderLimit(const LimitedProgram& program, rlim_t kib);

// Whether the run ended before any code of the program's own ran: the
// dynamic loader (or exec) refused (127) or crashed with nothing said.
bool EndedInLoader(const LimitedEnd& end);

enum class LimitedOutcome { kNotStarted, kFailed, kSucceeded };

// Tries `run` under rising limits (KiB): coarse steps from `start` while
// the program cannot start at all, then fine steps from just below the
// first start up to the first success, then coarse steps for `beyond` KiB
// more, where later allocations (a thread's stack, say) fail in turn.
// Once the program has started, a run that cannot start is a failure of
// the test. `run` checks each end itself.
struct LimitScan {
  rlim_t start = 2048;
  rlim_t fine = 16;
  rlim_t coarse = 512;
  rlim_t beyond = 24576;
};
void ScanRisingLimits(const LimitScan& scan,
                      const std::function<LimitedOutcome(rlim_t)>& run);

}  // namespace yule::testing

#endif  // YULE_TESTS_SUPPORT_MEMORY_LIMIT_H_
