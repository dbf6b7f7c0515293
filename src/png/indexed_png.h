#ifndef YULE_PNG_INDEXED_PNG_H_
#define YULE_PNG_INDEXED_PNG_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/types.h"

namespace yule {

// Writes an 8-bit indexed PNG of width x height pixels (row after row) with a
// palette of 1 to 256 entries of 8-bit red, green, blue. On failure returns
// false and says why in *error; when memory ran out, throws std::bad_alloc.
// Either way no file is left.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels,
                     std::span<const std::uint8_t> palette_rgb8,
                     std::string* error);

// The same into a file that is open for writing, and stays open.
bool WriteIndexedPngTo(std::FILE* file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t> palette_rgb8,
                       std::string* error);

// One page in the DAC's colours (6-bit components) as an indexed PNG, each
// pixel a block of scale_x by scale_y.
bool WritePagePng(const std::filesystem::path& path, const Page& pixels,
                  const PaletteTable& dac, int scale_x, int scale_y,
                  std::string* error);

// The same into a file that is open for writing, and stays open: the caller
// made it (a name taken with O_EXCL) and closes it. Out of memory is a
// failure like any other here ("out of memory"), for the caller to clean
// up after.
bool WritePagePngTo(std::FILE* file, const Page& pixels,
                    const PaletteTable& dac, int scale_x, int scale_y,
                    std::string* error);

}  // namespace yule

#endif  // YULE_PNG_INDEXED_PNG_H_
