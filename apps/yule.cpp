// yule: the Christmas greeting show in a window.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "hosts/window/window_main.h"
#include "process/out_of_memory.h"
#include "process/std_streams.h"

namespace {

[[noreturn]] void OnTerminate() { yule::TerminateAsOutOfMemory("yule", 1); }

// Ahead of the static initialisers, which allocate and may find no memory.
__attribute__((constructor(101))) void InstallTerminateHandler() {
  std::set_terminate(OnTerminate);
}

}  // namespace

// A failure to allocate, in the window or in the show, is reported in one
// place, once the window is gone.
int main(int argc, char** argv) try {
  // Before anything opens a file (SDL's display connection included), so
  // that none takes a standard stream's place.
  if (!yule::FillClosedStandardStreams()) return 1;
  return yule::WindowMain(std::vector<std::string>(argv + 1, argv + argc),
                          std::cout, std::cerr);
} catch (const std::bad_alloc&) {
  std::cerr << "yule: out of memory\n";
  return 1;
}
