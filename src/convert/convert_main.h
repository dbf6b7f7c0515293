#ifndef YULE_CONVERT_CONVERT_MAIN_H_
#define YULE_CONVERT_CONVERT_MAIN_H_

#include <ostream>

namespace yule::convert {

// yule-convert: parses the command line, runs one verb and returns the
// exit code. What was written goes to `out`; warnings and refusals, one
// line each, to `err`.
int RunConvert(int argc, const char* const* argv, std::ostream& out,
               std::ostream& err);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CONVERT_MAIN_H_
