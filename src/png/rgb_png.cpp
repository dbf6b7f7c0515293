#include "png/rgb_png.h"

#include <png.h>

namespace yule {

bool WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb, std::string* error) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    *error = "pixel count does not match the picture size";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0,
                              nullptr) == 0) {
    *error = path.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

std::string EncodeRgbPng(int width, int height,
                         std::span<const std::uint8_t> rgb) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    return "";
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0,
                                nullptr) == 0) {
    png_image_free(&image);
    return "";
  }
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0,
                                nullptr) == 0) {
    png_image_free(&image);
    return "";
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace yule
