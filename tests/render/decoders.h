#ifndef YULE_TESTS_RENDER_DECODERS_H_
#define YULE_TESTS_RENDER_DECODERS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace yule::testing {

// A decoded 8-bit indexed PNG.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<std::uint8_t> pixels;   // one index a pixel, row after row
  std::vector<std::uint8_t> palette;  // red, green, blue per entry
};

// Null when the file is not a readable PNG.
std::optional<IndexedPicture> ReadIndexedPng(const std::filesystem::path& path);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace yule::testing

#endif  // YULE_TESTS_RENDER_DECODERS_H_
