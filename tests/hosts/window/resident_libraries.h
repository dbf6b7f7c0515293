#ifndef YULE_TESTS_PLATFORM_SDL_RESIDENT_LIBRARIES_H_
#define YULE_TESTS_PLATFORM_SDL_RESIDENT_LIBRARIES_H_

#include <string>
#include <vector>

namespace yule::testing {

// Keeps every shared library that is loaded now in memory until the process
// ends, whatever unloads it later; returns their names.
std::vector<std::string> KeepLoadedLibrariesResident();

}  // namespace yule::testing

#endif  // YULE_TESTS_PLATFORM_SDL_RESIDENT_LIBRARIES_H_
