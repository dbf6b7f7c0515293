// yule-convert: makes the show's data files from ordinary pictures, fonts
// and texts.
#include <iostream>

#include "convert/convert_main.h"
#include "host/std_streams.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
  // Before anything opens a file, so that no output takes a standard
  // stream's place.
  if (!yule::FillClosedStandardStreams()) return 1;
  const yule::StopSignals signals;
  return yule::convert::RunConvert(argc, argv, std::cout, std::cerr, &signals);
}
