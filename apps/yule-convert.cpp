// yule-convert: makes the show's data files from ordinary pictures, fonts
// and texts.
#include <iostream>

#include "convert/convert_main.h"

int main(int argc, char** argv) {
  return yule::convert::RunConvert(argc, argv, std::cout, std::cerr);
}
