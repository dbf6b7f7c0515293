#include "convert/heif_decoder.h"

#include <memory>
#include <new>

#include "convert/convert_error.h"
#include "convert/heif_library.h"
#include "process/out_of_memory.h"

namespace yule::convert {
namespace {

// What a failed picture decoder asks for at the least; when not even that
// is left, the failure was memory's.
constexpr std::size_t kDecoderProbe = 1 << 20;

// Whether the file's top-level boxes all lie within it: libheif asks for
// the boxes it needs, and a file cut short may lose one whole.
bool BoxesFit(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return false;
    std::uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | bytes[at + i];
    if (size == 1) {  // a 64-bit size after the type
      if (bytes.size() - at < 16) return false;
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | bytes[at + i];
    }
    if (size == 0) return true;  // to the end of the file
    if (size < 8) return true;   // damaged: libheif says how
    if (size > bytes.size() - at) return false;
    at += static_cast<std::size_t>(size);
  }
  return true;
}

struct HeifFree {
  const HeifLibrary* lib;
  void operator()(heif_context* context) const {
    lib->heif_context_free(context);
  }
  void operator()(heif_image_handle* handle) const {
    lib->heif_image_handle_release(handle);
  }
  void operator()(heif_image* image) const { lib->heif_image_release(image); }
  void operator()(heif_decoding_options* options) const {
    lib->heif_decoding_options_free(options);
  }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifFree>;

void Check(const heif_error& error, const std::string& name) {
  if (error.code == heif_error_Ok) return;
  // A size past libheif's own limits is the file's fault, said as memory.
  const bool memory = error.code == heif_error_Memory_allocation_error &&
                      error.subcode != heif_suberror_Security_limit_exceeded;
  if (memory || (error.code == heif_error_Decoder_plugin_error &&
                 CannotAllocate(kDecoderProbe)))
    throw std::bad_alloc();
  if (error.subcode == heif_suberror_End_of_data)
    throw ConvertError(kExitDataErr, Truncated(name));
  std::string why = error.message;
  why.erase(why.find_last_not_of(" \n") + 1);
  throw ConvertError(kExitDataErr, name + " is damaged (HEIF: " + why + ")");
}

HeifPtr<heif_image_handle> PrimaryImage(const HeifLibrary& lib,
                                        heif_context* context,
                                        std::span<const std::uint8_t> bytes,
                                        const std::string& name) {
  Check(lib.heif_context_read_from_memory_without_copy(context, bytes.data(),
                                                       bytes.size(), nullptr),
        name);
  heif_image_handle* handle = nullptr;
  Check(lib.heif_context_get_primary_image_handle(context, &handle), name);
  return HeifPtr<heif_image_handle>(handle, {&lib});
}

}  // namespace

RgbImage DecodeHeif(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels) {
  if (!BoxesFit(bytes)) throw ConvertError(kExitDataErr, Truncated(name));
  const HeifLibrary lib;
  const HeifPtr<heif_context> context(lib.heif_context_alloc(), {&lib});
  if (!context) throw std::bad_alloc();
  // One thread, as the rest of the converter runs.
  lib.heif_context_set_max_decoding_threads(context.get(), 0);
  const HeifPtr<heif_image_handle> handle =
      PrimaryImage(lib, context.get(), bytes, name);
  // The coded size comes before any turn or crop, and is what is allocated.
  CheckPixelCount(lib.heif_image_handle_get_ispe_width(handle.get()),
                  lib.heif_image_handle_get_ispe_height(handle.get()), name,
                  max_pixels);
  const int width = lib.heif_image_handle_get_width(handle.get());
  const int height = lib.heif_image_handle_get_height(handle.get());
  CheckPixelCount(width, height, name, max_pixels);
  const HeifPtr<heif_decoding_options> options(
      lib.heif_decoding_options_alloc(), {&lib});
  if (!options) throw std::bad_alloc();
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  Check(lib.heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                              heif_chroma_interleaved_RGBA, options.get()),
        name);
  const HeifPtr<heif_image> image(decoded, {&lib});
  int stride = 0;
  const std::uint8_t* plane = lib.heif_image_get_plane_readonly(
      image.get(), heif_channel_interleaved, &stride);
  if (!plane ||
      lib.heif_image_get_width(image.get(), heif_channel_interleaved) !=
          width ||
      lib.heif_image_get_height(image.get(), heif_channel_interleaved) !=
          height)
    throw ConvertError(kExitDataErr,
                       name + " is damaged (HEIF: no picture decoded)");
  return OverBlack(plane, width, height, stride);
}

}  // namespace yule::convert
