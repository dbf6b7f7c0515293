#include "hosts/window/resident_libraries.h"

#include <dlfcn.h>
#include <link.h>

namespace yule::testing {

std::vector<std::string> KeepLoadedLibrariesResident() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && *info->dlpi_name != 0) {
          static_cast<std::vector<std::string>*>(data)->push_back(
              info->dlpi_name);
        }
        return 0;
      },
      &names);
  // Outside the iteration, which holds the loader's lock. The handle is
  // left open on purpose: RTLD_NODELETE pins the library for good anyway.
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return names;
}

}  // namespace yule::testing
