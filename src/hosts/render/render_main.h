#ifndef YULE_HOSTS_RENDER_RENDER_MAIN_H_
#define YULE_HOSTS_RENDER_RENDER_MAIN_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "hosts/render/render_options.h"
#include "process/exit_codes.h"

namespace yule {

// yule-render [OPTIONS] OUTPUT (see --help). `args` without the program
// name; `process` gives the fields that come from the process (terminals,
// stop signals, time limit), and a data folder used when --data is not
// given. Returns the exit code.
int RenderMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, RenderOptions process = {});

// The options of a command line, or UsageError; null after --help or
// --version, printed on `out`. `process` as above.
std::optional<RenderOptions> ParseRenderCommandLine(
    const std::vector<std::string>& args, RenderOptions process,
    std::ostream& out);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_RENDER_MAIN_H_
