#ifndef YULE_PROCESS_LIBRARY_ABORTS_H_
#define YULE_PROCESS_LIBRARY_ABORTS_H_

#include <signal.h>

#include <array>

namespace yule {

// While alive, SIGABRT and SIGTRAP end the process as out of memory: `line`
// on standard error, then exit `code`, at once. For loading libraries whose
// fatal errors (GLib's, for one) raise either when an allocation fails
// inside them. `line` must outlive the object. One object at a time.
class AbortsAsOutOfMemory {
 public:
  AbortsAsOutOfMemory(const char* line, int code);
  AbortsAsOutOfMemory(const AbortsAsOutOfMemory&) = delete;
  AbortsAsOutOfMemory& operator=(const AbortsAsOutOfMemory&) = delete;
  ~AbortsAsOutOfMemory();

 private:
  static constexpr std::array<int, 2> kSignals = {SIGABRT, SIGTRAP};
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace yule

#endif  // YULE_PROCESS_LIBRARY_ABORTS_H_
