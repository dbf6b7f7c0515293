#ifndef YULE_PNG_RGB_PNG_H_
#define YULE_PNG_RGB_PNG_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace yule {

// Writes a PNG of width x height RGB pixels, 3 bytes each, row after row.
// On failure returns false and says why in *error.
bool WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb, std::string* error);

// The same PNG as bytes; empty when the picture cannot be written.
std::string EncodeRgbPng(int width, int height,
                         std::span<const std::uint8_t> rgb);

}  // namespace yule

#endif  // YULE_PNG_RGB_PNG_H_
