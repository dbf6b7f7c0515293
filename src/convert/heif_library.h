#ifndef YULE_CONVERT_HEIF_LIBRARY_H_
#define YULE_CONVERT_HEIF_LIBRARY_H_

#include <libheif/heif.h>

#include "convert/shared_library.h"

namespace yule::convert {

// The functions of libheif that a HEIF file is decoded with.
#define YULE_HEIF_FUNCTIONS(X)                  \
  X(heif_context_alloc)                         \
  X(heif_context_free)                          \
  X(heif_context_set_max_decoding_threads)      \
  X(heif_context_read_from_memory_without_copy) \
  X(heif_context_get_primary_image_handle)      \
  X(heif_image_handle_release)                  \
  X(heif_image_handle_get_ispe_width)           \
  X(heif_image_handle_get_ispe_height)          \
  X(heif_image_handle_get_width)                \
  X(heif_image_handle_get_height)               \
  X(heif_decoding_options_alloc)                \
  X(heif_decoding_options_free)                 \
  X(heif_decode_image)                          \
  X(heif_image_release)                         \
  X(heif_image_get_plane_readonly)              \
  X(heif_image_get_width)                       \
  X(heif_image_get_height)

// libheif, loaded when a HEIF file is read (see SharedLibrary): libnuma,
// which its HEVC encoder brings, exits when memory runs out as it loads.
class HeifLibrary {
 public:
  HeifLibrary();

#define YULE_HEIF_MEMBER(name) decltype(&::name) name = nullptr;
  YULE_HEIF_FUNCTIONS(YULE_HEIF_MEMBER)
#undef YULE_HEIF_MEMBER

 private:
  SharedLibrary library_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_HEIF_LIBRARY_H_
