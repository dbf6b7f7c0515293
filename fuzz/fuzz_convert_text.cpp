#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/text_converter.h"

namespace {

// Every line the converter writes ends in CR LF and is no wider than the
// width asked for.
void CheckLines(const std::vector<std::uint8_t>& out, int width, bool ctrl_z) {
  std::size_t end = out.size();
  if (ctrl_z) {
    if (end == 0 || out[end - 1] != 0x1A) std::abort();
    --end;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (out[i] != '\n') continue;
    if (i == start || out[i - 1] != '\r') std::abort();
    if (i - 1 - start > static_cast<std::size_t>(width)) std::abort();
    start = i + 1;
  }
  if (start != end) std::abort();
}

}  // namespace

// yule-convert's letter and closing-text input on any bytes: each converts
// into CR LF lines or refuses with exit 65.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using yule::convert::TextConverter;
  const std::vector<std::uint8_t> bytes(data, data + size);
  const yule::convert::TextOptions kinds[] = {
      {TextConverter::kLetterWidth, true, TextConverter::kLetterLines},
      {TextConverter::kFinaleWidth, false, 0},
      {1, false, 0}};
  for (const auto& options : kinds) {
    try {
      yule::convert::Report report;
      CheckLines(TextConverter(options).ConvertBytes(bytes, "in", report),
                 options.width, options.ctrl_z_end);
    } catch (const yule::convert::ConvertError& error) {
      if (error.code() != yule::kExitDataErr) std::abort();
    }
  }
  return 0;
}
