// yule-render: plays the show headless and writes it as a GIF, a video or
// PNG frames (see --help).
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "render/render_main.h"

namespace {

// A signal handler can only reach a static flag.
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) { interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  yule::RenderOptions process;
  process.out_is_terminal = isatty(STDOUT_FILENO) != 0;
  process.err_is_terminal = isatty(STDERR_FILENO) != 0;
  process.interrupt = &interrupted;
  return yule::RenderMain(std::vector<std::string>(argv + 1, argv + argc),
                          std::cout, std::cerr, process);
}
