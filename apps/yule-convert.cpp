// yule-convert: makes the show's data files from ordinary pictures, fonts
// and texts.
#include <exception>
#include <iostream>
#include <new>

#include "convert/convert_error.h"
#include "convert/convert_main.h"
#include "process/out_of_memory.h"
#include "process/std_streams.h"
#include "process/stop_signals.h"

namespace {

[[noreturn]] void OnTerminate() {
  yule::TerminateAsOutOfMemory("yule-convert", yule::kExitOsErr);
}

// Ahead of the static initialisers, which allocate and may find no memory.
__attribute__((constructor(101))) void InstallTerminateHandler() {
  std::set_terminate(OnTerminate);
}

}  // namespace

// The command line's parser allocates outside the conversion's own catch.
int main(int argc, char** argv) try {
  // Before anything opens a file, so that no output takes a standard
  // stream's place.
  if (!yule::FillClosedStandardStreams()) return 1;
  const yule::StopSignals signals;
  return yule::convert::RunConvert(argc, argv, std::cout, std::cerr, &signals);
} catch (const std::bad_alloc&) {
  std::cerr << "yule-convert: out of memory\n";
  return yule::kExitOsErr;
}
