#ifndef YULE_RENDER_INDEXED_PNG_H_
#define YULE_RENDER_INDEXED_PNG_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace yule {

// Writes an 8-bit indexed PNG of width x height pixels (row after row) with a
// 256-entry palette of 8-bit red, green, blue. On failure returns false and
// says why in *error.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels,
                     std::span<const std::uint8_t, 768> palette_rgb8,
                     std::string* error);

}  // namespace yule

#endif  // YULE_RENDER_INDEXED_PNG_H_
