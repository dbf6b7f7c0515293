#ifndef YULE_CONVERT_CONVERT_ERROR_H_
#define YULE_CONVERT_CONVERT_ERROR_H_

#include <stdexcept>
#include <string>
#include <vector>

#include "process/exit_codes.h"

namespace yule::convert {

// One refusal: a single line for the user and the exit code that goes
// with it.
class ConvertError : public std::runtime_error {
 public:
  ConvertError(int code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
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
