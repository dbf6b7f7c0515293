#ifndef YULE_RENDER_RENDER_MAIN_H_
#define YULE_RENDER_RENDER_MAIN_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "render/render_options.h"

namespace yule {

// Exit codes of the render itself; any other code is the show's own.
inline constexpr int kRenderFailed = 1;
// 64 as in sysexits: apart from the show's own 2 for a missing file.
inline constexpr int kRenderUsage = kUsageExit;
// 69 as in sysexits: a page asked of a build without the browser player.
inline constexpr int kRenderUnavailable = 69;
// A render stopped by signal N exits with 128 + N.
inline constexpr int kRenderSignalBase = 128;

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

#endif  // YULE_RENDER_RENDER_MAIN_H_
