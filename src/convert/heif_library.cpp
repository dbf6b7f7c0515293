/*
 * Opens libheif at run time and fills each function pointer by looking up its own name.
 */
#include "convert/heif_library.h"

namespace yule::convert {

HeifLibrary::HeifLibrary()
    : library_("libheif.so.1", "libheif1", "HEIF pictures") {
// #name gives the symbol to find, decltype the pointer type to cast it to.
#define YULE_HEIF_LOAD(name) \
  name = reinterpret_cast<decltype(&::name)>(library_.Find(#name));
  YULE_HEIF_FUNCTIONS(YULE_HEIF_LOAD)
#undef YULE_HEIF_LOAD
}

}  // namespace yule::convert
