// yule: the Christmas greeting show in a window.

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>

#include "host/std_streams.h"
#include "host/stop_signals.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_front_end.h"
#include "sequence/run_show.h"

namespace {

constexpr char kUsage[] =
    "Usage: yule [--help] [--version]\n"
    "Plays the Christmas greeting show in a window, with the data files of\n"
    "the current directory. Keys: Esc, Alt-X, Alt-Q, Ctrl-Q, Ctrl-X or F10\n"
    "end the show between scenes; the letter pages with the cursor keys,\n"
    "PgUp, PgDn, Home, End and Enter, and ends with Esc. Alt-Enter toggles\n"
    "fullscreen; F12 saves a screenshot yule-NNN.png.\n"
    "To render the show without a window, use yule-render.\n";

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
  // The show takes no arguments; anything but these two is ignored.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "yule " << YULE_VERSION << '\n';
      return 0;
    }
  }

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

  yule::PlatformOptions options;
  options.data_dir = ".";
  options.start_time_of_day = TimeOfDay();
  options.out_is_terminal = isatty(STDOUT_FILENO) == 1;
  try {
    yule::Platform platform(front_end, options);
    return yule::RunShow(platform);
  } catch (const std::bad_alloc&) {
    std::cerr << "yule: out of memory\n";
    return 1;
  }
}
