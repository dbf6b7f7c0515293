// yule: the Christmas greeting show in a window.

#include <unistd.h>

#include <ctime>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/data_folder.h"
#include "cli/yule_command_line.h"
#include "host/std_streams.h"
#include "host/stop_signals.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_front_end.h"
#include "sequence/run_show.h"

namespace {

// Seconds since local midnight, as the PC's clock would start the day.
double TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file (SDL's display connection included), so
  // that none takes a standard stream's place.
  if (!yule::FillClosedStandardStreams()) return 1;
  std::optional<yule::YuleOptions> command_line;
  try {
    command_line = yule::ParseYuleCommandLine(
        std::vector<std::string>(argv + 1, argv + argc), std::cout);
  } catch (const yule::UsageError& error) {
    std::cerr << "yule: " << error.message << " (yule --help tells more)\n";
    return yule::kUsageExit;
  }
  if (!command_line) return 0;

  yule::StopSignals signals;
  yule::SdlFrontEnd::Options front_end_options;
  front_end_options.signals = &signals;
  yule::SdlFrontEnd front_end(front_end_options);
  std::string error;
  if (!front_end.Open(&error)) {
    std::cerr << "yule: cannot open a window (" << error
              << "); try yule-render show.gif\n";
    return 1;
  }

  const yule::DataFolder data = yule::ChooseDataFolder(command_line->data_dir);
  yule::WarnOfMissingFiles("yule", data.folder, std::cerr);
  yule::PlatformOptions options;
  options.data_dir = data.folder;
  options.start_time_of_day = TimeOfDay();
  options.out_is_terminal = isatty(STDOUT_FILENO) == 1;
  try {
    yule::Platform platform(front_end, options);
    const int code = yule::RunShow(platform);
    if (yule::IsFileError(code)) {
      std::cerr << "yule: " << yule::DescribeDataFolder(data) << '\n';
    }
    return code;
  } catch (const std::bad_alloc&) {
    std::cerr << "yule: out of memory\n";
    return 1;
  }
}
