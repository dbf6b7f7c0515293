/*
 * Opens librsvg and fills each member pointer by looking up the function of the same name.
 */
#include "convert/rsvg_library.h"

namespace yule::convert {

RsvgLibrary::RsvgLibrary()
    : library_("librsvg-2.so.2", "librsvg2-2", "SVG pictures") {
#define YULE_RSVG_LOAD(name) \
  name = reinterpret_cast<decltype(&::name)>(library_.Find(#name));
  YULE_RSVG_FUNCTIONS(YULE_RSVG_LOAD)
#undef YULE_RSVG_LOAD
}

}  // namespace yule::convert
