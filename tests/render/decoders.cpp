#include "render/decoders.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace yule::testing {
namespace {

bool Decode(std::FILE* file, IndexedPicture* picture) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  picture->bit_depth = png_get_bit_depth(png, info);
  picture->colour_type = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      picture->palette.push_back(colours[i].red);
      picture->palette.push_back(colours[i].green);
      picture->palette.push_back(colours[i].blue);
    }
  }
  const png_size_t row_bytes = png_get_rowbytes(png, info);
  picture->pixels.resize(row_bytes * picture->height);
  for (int y = 0; y < picture->height; ++y) {
    png_read_row(png, picture->pixels.data() + y * row_bytes, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<IndexedPicture> ReadIndexedPng(
    const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  IndexedPicture picture;
  const bool ok = Decode(file, &picture);
  std::fclose(file);
  if (!ok) return std::nullopt;
  return picture;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace yule::testing
