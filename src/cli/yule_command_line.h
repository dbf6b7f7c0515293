#ifndef YULE_CLI_YULE_COMMAND_LINE_H_
#define YULE_CLI_YULE_COMMAND_LINE_H_

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace yule {

// What the window program takes from its command line.
struct YuleOptions {
  // Empty: found as the front ends find it.
  std::filesystem::path data_dir;
  // End as the show ends, without showing its text screen.
  bool no_wait = false;
};

// yule [--data DIR] [--no-wait] [--help] [--version]; `args` without the
// program name.
// Null after --help or --version, printed on `out`; throws UsageError.
std::optional<YuleOptions> ParseYuleCommandLine(
    const std::vector<std::string>& args, std::ostream& out);

}  // namespace yule

#endif  // YULE_CLI_YULE_COMMAND_LINE_H_
