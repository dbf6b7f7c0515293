/*
 * Renders an SVG into RGB pixels through the librsvg functions that RsvgLibrary loads. DecodeSvg
 * parses the bytes, derives a pixel size from the drawing's own shape and the area to cover, draws
 * onto a cairo surface of that size and copies the colours out. The library object is passed to
 * each step and is also used by the smart pointers to free what they hold, so it has to outlive
 * them.
 */
#include "convert/svg_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "convert/convert_error.h"
#include "convert/rsvg_library.h"
#include "process/exit_codes.h"
#include "process/library_aborts.h"

namespace yule::convert {
namespace {

// The overload is chosen by pointer type; streams and handles convert to gpointer and are released
// with g_object_unref. The deleter keeps a bare pointer to the library, which is why DecodeSvg
// declares it ahead of the objects it frees.
struct GFree {
  const RsvgLibrary* lib;
  void operator()(GError* error) const { lib->g_error_free(error); }
  void operator()(gpointer object) const { lib->g_object_unref(object); }
  void operator()(cairo_surface_t* surface) const {
    lib->cairo_surface_destroy(surface);
  }
  void operator()(cairo_t* cairo) const { lib->cairo_destroy(cairo); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GFree>;

// A drawing that never closes its root element ends early.
bool EndsEarly(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                        bytes.size());
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  // Trailing blanks are ignored, and a text of nothing but blanks counts as cut short. Testing for
  // the bare ending also accepts a prefixed root such as </x:svg>.
  return last == std::string_view::npos ||
         !text.substr(0, last + 1).ends_with("svg>");
}

[[noreturn]] void Refuse(const GError* error, const std::string& name) {
  std::string why = error ? error->message : "no drawing";
  // Keeps the first line of the message; without a newline, find gives npos and the whole text
  // stays.
  why = why.substr(0, why.find('\n'));
  throw ConvertError(kExitDataErr, name + " is damaged (SVG: " + why + ")");
}

// With no base file, librsvg resolves no reference to anything outside the
// bytes it is given (data: URLs are the bytes themselves).
GPtr<RsvgHandle> Load(const RsvgLibrary& lib,
                      std::span<const std::uint8_t> bytes,
                      const std::string& name) {
  // The stream reads the caller's bytes in place, and the null destroy function leaves them the
  // caller's to free.
  const GPtr<GInputStream> stream(lib.g_memory_input_stream_new_from_data(
                                      bytes.data(), bytes.size(), nullptr),
                                  {&lib});
  GError* error = nullptr;
  GPtr<RsvgHandle> handle(
      lib.rsvg_handle_new_from_stream_sync(
          stream.get(), nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error),
      {&lib});
  // Owns the error from here on, so it is freed when a throw below unwinds; Refuse has copied the
  // message by then.
  const GPtr<GError> held(error, {&lib});
  // Asked only after a failed load, so a drawing that parses is accepted even if a comment follows
  // its root element.
  if (!handle && EndsEarly(bytes))
    throw ConvertError(kExitDataErr, Truncated(name));
  if (!handle) Refuse(error, name);
  return handle;
}

// Its size in its own pixels: width and height, else the view box's.
std::pair<double, double> NaturalSize(const RsvgLibrary& lib,
                                      RsvgHandle* handle,
                                      const std::string& name) {
  double width = 0;
  double height = 0;
  if (!lib.rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
    gboolean has_view_box = FALSE;
    RsvgRectangle view_box{};
    lib.rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr,
                                             nullptr, &has_view_box, &view_box);
    if (has_view_box) {
      width = view_box.width;
      height = view_box.height;
    }
  }
  // Written as a negation so that a NaN, which compares false, is refused too. The quotient
  // catches sides so unequal that their ratio overflows.
  if (!(width > 0 && height > 0 && std::isfinite(width / height)))
    throw ConvertError(kExitDataErr,
                       name + " is damaged (SVG: no width and height)");
  return {width, height};
}

// Just large enough to cover `cover`, in whole pixels.
PictureSize RenderSize(std::pair<double, double> natural,
                       const PictureSize& cover, const std::string& name,
                       long long max_pixels) {
  const auto [width, height] = natural;
  // The larger ratio makes both sides reach the cover: 100x50 over 320x200 gives max(3.2, 4) = 4,
  // so 400x200.
  const double scale = std::max(cover.width / width, cover.height / height);
  constexpr double kLargest = 1 << 30;
  // The small deduction keeps a rounding error such as 200.0000000001 from becoming 201. The cap
  // keeps the casts below within the range of int.
  const double w = std::ceil(std::min(width * scale - 1e-6, kLargest));
  const double h = std::ceil(std::min(height * scale - 1e-6, kLargest));
  const PictureSize size{static_cast<int>(w), static_cast<int>(h)};
  CheckPixelCount(size.width, size.height, name, max_pixels);
  return size;
}

// Cairo's pixels are premultiplied: each colour is already laid over
// black.
RgbImage OverBlack(const RsvgLibrary& lib, cairo_surface_t* surface,
                   const PictureSize& size) {
  // Cairo may still hold drawing back; the flush must come before the pixels are read directly.
  lib.cairo_surface_flush(surface);
  const std::uint8_t* data = lib.cairo_image_surface_get_data(surface);
  const std::size_t stride = lib.cairo_image_surface_get_stride(surface);
  RgbImage image{size.width, size.height, {}};
  image.rgb.resize(std::size_t{3} * size.width * size.height);
  std::uint8_t* out = image.rgb.data();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      std::uint32_t argb = 0;
      // A pixel is a 32-bit word in the machine's byte order, so it is read whole and split by
      // shifts. Rows are found by stride, as cairo may pad them.
      std::memcpy(&argb, data + y * stride + 4 * std::size_t{1} * x, 4);
      *out++ = static_cast<std::uint8_t>(argb >> 16);
      *out++ = static_cast<std::uint8_t>(argb >> 8);
      *out++ = static_cast<std::uint8_t>(argb);
    }
  }
  return image;
}

}  // namespace

RgbImage DecodeSvg(std::span<const std::uint8_t> bytes, const std::string& name,
                   const PictureSize& cover, long long max_pixels) {
  // Set up before the library is loaded, because GLib can already abort while loading.
  const AbortsAsOutOfMemory aborts("yule-convert: out of memory\n", kExitOsErr);
  const RsvgLibrary lib;
  const GPtr<RsvgHandle> handle = Load(lib, bytes, name);
  // The pixel limit is applied here, before memory for the surface is asked for.
  const PictureSize size =
      RenderSize(NaturalSize(lib, handle.get(), name), cover, name, max_pixels);
  const GPtr<cairo_surface_t> surface(
      lib.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width,
                                     size.height),
      {&lib});
  // Cairo returns a surface object even when it fails, so the status has to be asked rather than
  // the pointer tested.
  if (lib.cairo_surface_status(surface.get()) == CAIRO_STATUS_NO_MEMORY)
    throw std::bad_alloc();
  const GPtr<cairo_t> cairo(lib.cairo_create(surface.get()), {&lib});
  const RsvgRectangle viewport{0, 0, static_cast<double>(size.width),
                               static_cast<double>(size.height)};
  GError* error = nullptr;
  const bool drawn = lib.rsvg_handle_render_document(handle.get(), cairo.get(),
                                                     &viewport, &error);
  const GPtr<GError> held(error, {&lib});
  if (!drawn) Refuse(error, name);
  return OverBlack(lib, surface.get(), size);
}

}  // namespace yule::convert
