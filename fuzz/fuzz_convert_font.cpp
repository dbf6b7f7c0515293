#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "convert/convert_error.h"
#include "convert/font_converter.h"

// yule-convert's font input on any bytes: TrueType, OpenType, BDF and PCF
// through FreeType, PSF through its own reader, gzip'd or not, at the size
// it picks and at a fixed one. Each converts or refuses with exit 65, or
// with 64 for a fixed size on a bitmap font.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  for (const int pixel_size : {0, 12}) {
    try {
      yule::convert::Report report;
      yule::convert::FontConverter({pixel_size})
          .ConvertBytes(bytes, "in", report);
    } catch (const yule::convert::ConvertError& error) {
      const bool size_refused =
          pixel_size > 0 && error.code() == yule::kExitUsage;
      if (error.code() != yule::kExitDataErr && !size_refused) std::abort();
    }
  }
  return 0;
}
