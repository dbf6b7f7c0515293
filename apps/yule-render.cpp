// yule-render: plays the show headless and writes it as a GIF, a video or
// PNG frames (see --help).
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "hosts/render/render_main.h"
#include "process/out_of_memory.h"
#include "process/std_streams.h"
#include "process/stop_signals.h"
#include "process/terminal_width.h"

namespace {

[[noreturn]] void OnTerminate() {
  yule::TerminateAsOutOfMemory("yule-render", yule::kExitFailed);
}

// Ahead of the static initialisers, which allocate and may find no memory.
__attribute__((constructor(101))) void InstallTerminateHandler() {
  std::set_terminate(OnTerminate);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file, so that none takes a standard stream's
  // place.
  if (!yule::FillClosedStandardStreams()) return yule::kExitFailed;
  yule::StopSignals signals;
  yule::RenderOptions process;
  process.err_is_terminal = isatty(STDERR_FILENO) != 0;
  process.err_columns = [] {
    return yule::TerminalColumns(STDERR_FILENO, std::getenv("COLUMNS"));
  };
  process.stop = &signals;
  try {
    return yule::RenderMain(std::vector<std::string>(argv + 1, argv + argc),
                            std::cout, std::cerr, process);
  } catch (const std::bad_alloc&) {
    std::cerr << "yule-render: out of memory\n";
    return yule::kExitFailed;
  }
}
