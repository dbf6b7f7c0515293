#ifndef YULE_RENDER_RENDER_MAIN_H_
#define YULE_RENDER_RENDER_MAIN_H_

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host/stop_signals.h"
#include "platform/types.h"

namespace yule {

// What the render takes from its process.
struct RenderEnvironment {
  std::filesystem::path data_dir = ".";
  bool out_is_terminal = false;
  bool err_is_terminal = false;
  std::string ffmpeg = "ffmpeg";
  // Without --to, a show still running at this emulated time fails.
  Nanos time_limit = 10 * 60 * kSecond;
  // A caught signal stops the render (exit 128 + its number); may be null.
  const StopSignals* stop = nullptr;
};

// Exit codes of the render itself; any other code is the show's own.
inline constexpr int kRenderFailed = 1;
// 64 as in sysexits: apart from the show's own 2 for a missing file.
inline constexpr int kRenderUsage = 64;
// A render stopped by signal N exits with 128 + N.
inline constexpr int kRenderSignalBase = 128;

// yule-render [--keys SCRIPT] [--no-autoplay] [--from T] [--to T] OUTPUT
// `args` without the program name. Returns the exit code.
int RenderMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const RenderEnvironment& environment = {});

}  // namespace yule

#endif  // YULE_RENDER_RENDER_MAIN_H_
