#ifndef YULE_CONVERT_RSVG_LIBRARY_H_
#define YULE_CONVERT_RSVG_LIBRARY_H_

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "convert/shared_library.h"

namespace yule::convert {

// The functions of librsvg, and of the GLib and cairo it brings, that an
// SVG is drawn with.
#define YULE_RSVG_FUNCTIONS(X)                \
  X(g_memory_input_stream_new_from_data)      \
  X(g_object_unref)                           \
  X(g_error_free)                             \
  X(rsvg_handle_new_from_stream_sync)         \
  X(rsvg_handle_get_intrinsic_size_in_pixels) \
  X(rsvg_handle_get_intrinsic_dimensions)     \
  X(rsvg_handle_render_document)              \
  X(cairo_image_surface_create)               \
  X(cairo_surface_status)                     \
  X(cairo_surface_flush)                      \
  X(cairo_surface_destroy)                    \
  X(cairo_image_surface_get_data)             \
  X(cairo_image_surface_get_stride)           \
  X(cairo_create)                             \
  X(cairo_destroy)

// librsvg, loaded when a drawing is read (see SharedLibrary): GLib, which
// it brings, aborts the process when memory runs out as it loads.
class RsvgLibrary {
 public:
  RsvgLibrary();

#define YULE_RSVG_MEMBER(name) decltype(&::name) name = nullptr;
  YULE_RSVG_FUNCTIONS(YULE_RSVG_MEMBER)
#undef YULE_RSVG_MEMBER

 private:
  SharedLibrary library_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_RSVG_LIBRARY_H_
