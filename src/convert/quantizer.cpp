#include "convert/quantizer.h"

#include <libimagequant.h>

#include <memory>
#include <new>

#include "convert/convert_error.h"

// libgomp's, the OpenMP runtime libimagequant runs on.
extern "C" void omp_set_num_threads(int threads);

namespace yule::convert {
namespace {

struct LiqDelete {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
  void operator()(liq_image* image) const { liq_image_destroy(image); }
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDelete>;

[[noreturn]] void Fail(const char* step) {
  throw ConvertError(kExitDataErr, std::string("cannot quantize: ") + step);
}

// A step's failure; running out of memory is no fault of the picture.
void Check(liq_error error, const char* step) {
  if (error == LIQ_OUT_OF_MEMORY) throw std::bad_alloc();
  if (error != LIQ_OK) Fail(step);
}

// libimagequant reads RGBA; every pixel is opaque. Each level is first put
// onto the 6-bit scale, so that the colours chosen are ones the display
// shows.
std::vector<liq_color> ToRgba(const RgbImage& image) {
  std::vector<liq_color> rgba(static_cast<std::size_t>(image.width) *
                              image.height);
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint8_t* p = image.rgb.data() + 3 * i;
    rgba[i] = {SixToEight(EightToSix(p[0])), SixToEight(EightToSix(p[1])),
               SixToEight(EightToSix(p[2])), 255};
  }
  return rgba;
}

}  // namespace

IndexedImage Quantize(const RgbImage& image,
                      std::span<const std::uint8_t> entries, bool dither) {
  // One thread: on a picture this small, more cost several times the time
  // in waiting, and a thread pool left behind would outlive the call.
  omp_set_num_threads(1);
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) throw std::bad_alloc();
  if (liq_set_max_colors(attr.get(), static_cast<int>(entries.size())) !=
          LIQ_OK ||
      liq_set_min_posterization(attr.get(), 2) != LIQ_OK ||
      liq_set_speed(attr.get(), 1) != LIQ_OK)
    Fail("bad settings");
  std::vector<liq_color> rgba = ToRgba(image);
  LiqPtr<liq_image> input(liq_image_create_rgba(attr.get(), rgba.data(),
                                                image.width, image.height, 0));
  if (!input) Fail("cannot take the picture");
  liq_result* raw_result = nullptr;
  Check(liq_image_quantize(input.get(), attr.get(), &raw_result),
        "no palette found");
  LiqPtr<liq_result> result(raw_result);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);

  IndexedImage out{image.width, image.height, {}, {}};
  std::vector<std::uint8_t> remapped(rgba.size());
  Check(liq_write_remapped_image(result.get(), input.get(), remapped.data(),
                                 remapped.size()),
        "cannot map the pixels");
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count && i < entries.size(); ++i) {
    const liq_color& colour = palette->entries[i];
    std::uint8_t* entry = out.palette.data() + 3 * entries[i];
    entry[0] = EightToSix(colour.r);
    entry[1] = EightToSix(colour.g);
    entry[2] = EightToSix(colour.b);
  }
  out.pixels.resize(remapped.size());
  for (std::size_t i = 0; i < remapped.size(); ++i)
    out.pixels[i] = entries[remapped[i]];
  return out;
}

}  // namespace yule::convert
