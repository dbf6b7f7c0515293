#include "png/indexed_png.h"

#include <png.h>
#include <string.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "frame/frame_image.h"

namespace yule {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What libpng's error callback leaves: its message, kept without
// allocating (an exception must not cross libpng), and whether it was one
// of its words for a failed allocation, its own or zlib's.
struct PngFailure {
  std::array<char, 160> message{};
  bool out_of_memory = false;
};

bool IsMemoryMessage(const char* message) {
  return strcasestr(message, "out of memory") != nullptr ||
         strcasestr(message, "insufficient memory") != nullptr;
}

// Keeps the message and unwinds through longjmp back to WritePng.
void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message.data(), failure->message.size(), "%s",
                message);
  failure->out_of_memory = IsMemoryMessage(failure->message.data());
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own writer says only "Write Error"; these say why, as the
// system does ("No space left on device").
void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, file) != length) {
    png_error(png, std::strerror(errno));
  }
}

void FlushFile(png_structp png) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fflush(file) != 0) png_error(png, std::strerror(errno));
}

// Everything that libpng touches between setjmp and its longjmp lives here,
// outside the function that calls setjmp, so no local is clobbered.
bool WritePng(std::FILE* file, int width, int height,
              std::span<const std::uint8_t> pixels,
              std::span<const std::uint8_t> palette_rgb8, PngFailure* failure) {
  const int entries = static_cast<int>(palette_rgb8.size() / 3);
  std::vector<png_color> colours(entries);
  for (int i = 0; i < entries; ++i) {
    colours[i] = {palette_rgb8[3 * i], palette_rgb8[3 * i + 1],
                  palette_rgb8[3 * i + 2]};
  }
  std::vector<png_const_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    rows[y] = pixels.data() + static_cast<std::size_t>(y) * width;
  }
  // Both fail only for want of memory.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure,
                                            OnPngError, OnPngWarning);
  if (png == nullptr) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, WriteToFile, FlushFile);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours.data(), entries);
  png_write_info(png, info);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Why the picture cannot be written at all; empty if it can.
std::string Refusal(int width, int height, std::span<const std::uint8_t> pixels,
                    std::span<const std::uint8_t> palette_rgb8) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * height) {
    return "pixel count does not match the picture size";
  }
  if (palette_rgb8.empty() || palette_rgb8.size() > 768 ||
      palette_rgb8.size() % 3 != 0) {
    return "the palette is not 1 to 256 colours";
  }
  return "";
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels,
                     std::span<const std::uint8_t> palette_rgb8,
                     std::string* error) {
  std::string message = Refusal(width, height, pixels, palette_rgb8);
  if (message.empty()) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
      message = std::strerror(errno);
    } else {
      PngFailure failure;
      bool written = false;
      try {
        written =
            WritePng(file.get(), width, height, pixels, palette_rgb8, &failure);
      } catch (const std::bad_alloc&) {
        failure.out_of_memory = true;
      }
      message = failure.message.data();
      if (std::fclose(file.release()) != 0 && written) {
        written = false;
        message = std::strerror(errno);
      }
      if (written) return true;
      // A half-written picture must not look like a whole one.
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      if (failure.out_of_memory) throw std::bad_alloc();
    }
  }
  if (error != nullptr) *error = path.string() + ": " + message;
  return false;
}

namespace {

// The page enlarged into `scaled` (left empty at 1 x 1); the pixels to
// write.
std::span<const std::uint8_t> PagePixels(const Page& pixels, int scale_x,
                                         int scale_y,
                                         std::vector<std::uint8_t>& scaled) {
  if (scale_x == 1 && scale_y == 1) return pixels;
  scaled.resize(scale_x < 1 || scale_y < 1
                    ? 0
                    : static_cast<std::size_t>(kScreenWidth * scale_x) *
                          kScreenHeight * scale_y);
  ScalePage(pixels, scale_x, scale_y, scaled);
  return scaled;
}

// Writes the picture; empty, or why not: libpng's own words, or out of
// memory.
std::string WriteOrSay(std::FILE* file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t> palette_rgb8) {
  PngFailure failure;
  if (WritePng(file, width, height, pixels, palette_rgb8, &failure)) return {};
  return failure.out_of_memory ? "out of memory" : failure.message.data();
}

bool Said(const std::string& message, std::string* error) {
  if (message.empty()) return true;
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

bool WritePagePng(const std::filesystem::path& path, const Page& pixels,
                  const PaletteTable& dac, int scale_x, int scale_y,
                  std::string* error) {
  std::vector<std::uint8_t> scaled;
  return WriteIndexedPng(path, kScreenWidth * scale_x, kScreenHeight * scale_y,
                         PagePixels(pixels, scale_x, scale_y, scaled),
                         ExpandPalette(dac), error);
}

bool WriteIndexedPngTo(std::FILE* file, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t> palette_rgb8,
                       std::string* error) {
  std::string message = Refusal(width, height, pixels, palette_rgb8);
  try {
    if (message.empty()) {
      message = WriteOrSay(file, width, height, pixels, palette_rgb8);
    }
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  }
  return Said(message, error);
}

bool WritePagePngTo(std::FILE* file, const Page& pixels,
                    const PaletteTable& dac, int scale_x, int scale_y,
                    std::string* error) {
  std::string message = "pixel count does not match the picture size";
  try {
    std::vector<std::uint8_t> scaled;
    const std::span<const std::uint8_t> page =
        PagePixels(pixels, scale_x, scale_y, scaled);
    const int width = kScreenWidth * scale_x;
    const int height = kScreenHeight * scale_y;
    if (width > 0 && height > 0 &&
        page.size() == static_cast<std::size_t>(width) * height) {
      message = WriteOrSay(file, width, height, page, ExpandPalette(dac));
    }
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  }
  return Said(message, error);
}

}  // namespace yule
