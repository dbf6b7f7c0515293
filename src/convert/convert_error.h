#ifndef YULE_CONVERT_CONVERT_ERROR_H_
#define YULE_CONVERT_CONVERT_ERROR_H_

#include <stdexcept>
#include <string>
#include <vector>

namespace yule::convert {

// Exit codes of yule-convert, as the BSD sysexits name them.
enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 64,      // a bad command line
  kExitDataErr = 65,    // input that cannot be converted
  kExitNoInput = 66,    // an input that cannot be opened
  kExitOsErr = 71,      // memory ran out
  kExitCantCreat = 73,  // an output that cannot be written
};

// One refusal: a single line for the user and the exit code that goes
// with it.
class ConvertError : public std::runtime_error {
 public:
  ConvertError(ExitCode code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};

// What a converter says besides its output: notes go to the standard
// output, warnings to the error stream.
struct Report {
  std::vector<std::string> notes;
  std::vector<std::string> warnings;
  void Append(const Report& other) {
    notes.insert(notes.end(), other.notes.begin(), other.notes.end());
    warnings.insert(warnings.end(), other.warnings.begin(),
                    other.warnings.end());
  }
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_CONVERT_ERROR_H_
