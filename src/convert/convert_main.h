#ifndef YULE_CONVERT_CONVERT_MAIN_H_
#define YULE_CONVERT_CONVERT_MAIN_H_

#include <ostream>

#include "process/stop_signals.h"

namespace yule::convert {

// yule-convert: parses the command line, runs one verb and returns the
// exit code. What was written goes to `out`; warnings and refusals, one
// line each, to `err`. A signal that `stop` caught ends the work at its
// next step, before anything more is written, with 128 + its number.
int RunConvert(int argc, const char* const* argv, std::ostream& out,
               std::ostream& err, const StopSignals* stop = nullptr);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CONVERT_MAIN_H_
