#ifndef YULE_PROCESS_LIBRARY_ABORTS_H_
#define YULE_PROCESS_LIBRARY_ABORTS_H_

#include <signal.h>

#include <array>
#include <cstddef>

namespace yule {

// While alive, SIGABRT and SIGTRAP end the process as out of memory: `line`
// on standard error, then exit `code`, at once. For loading libraries whose
// fatal errors (GLib's, for one) raise either when an allocation fails
// inside them. With `faults_when_full`, so does SIGSEGV when less than
// kFaultRoom bytes of address space are left at the fault: a library that
// went on with the null of a failed allocation (SDL's and Mesa's, for
// some); any other fault goes on as it would have. `line` must outlive the
// object. One object at a time.
class AbortsAsOutOfMemory {
 public:
  AbortsAsOutOfMemory(const char* line, int code,
                      bool faults_when_full = false);
  AbortsAsOutOfMemory(const AbortsAsOutOfMemory&) = delete;
  AbortsAsOutOfMemory& operator=(const AbortsAsOutOfMemory&) = delete;
  ~AbortsAsOutOfMemory();

  static constexpr std::size_t kFaultRoom = std::size_t{1} << 20;

 private:
  static constexpr std::array<int, 3> kSignals = {SIGABRT, SIGTRAP, SIGSEGV};
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::size_t installed_ = 0;
};

}  // namespace yule

#endif  // YULE_PROCESS_LIBRARY_ABORTS_H_
