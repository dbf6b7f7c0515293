#ifndef YULE_PLATFORM_HALT_H_
#define YULE_PLATFORM_HALT_H_

#include <string>

namespace yule {

// DOS run-time error numbers that the show can end with.
enum RuntimeErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kReadPastEnd = 100,
  kFileNotOpen = 103,
  kDivisionByZero = 200,
  kRangeCheck = 201,
  kHeapOverflow = 203,
};

// Thrown to end the program: unwinds every scene back to the entry point,
// which restores the machine and exits with `code`. A non-empty `message` is
// the run-time error report, printed after the text mode is back.
struct ProgramHalt {
  int code = 0;
  std::string message;
};

// Thrown when a headless run passes its emulated time limit (a script that
// never ends the show).
struct TimeLimitReached {
  long long limit_ms = 0;
};

}  // namespace yule

#endif  // YULE_PLATFORM_HALT_H_
