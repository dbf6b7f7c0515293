#ifndef YULE_CONVERT_SOURCE_IMAGE_H_
#define YULE_CONVERT_SOURCE_IMAGE_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace yule::convert {

// An opaque 8-bit RGB image, row after row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel

  const std::uint8_t* Pixel(int x, int y) const {
    return rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
  }
};

// A rectangle of a source image in its own pixels (fractions allowed).
struct SourceRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// A photo of 64 megapixels; more would take gigabytes to decode.
constexpr long long kMaxSourcePixels = 64'000'000;

struct PictureSize {
  int width = 0;
  int height = 0;
};

// What a converter takes from a picture: one at least `least` large, and
// a drawing, which has no pixels of its own, rendered just large enough to
// cover `cover`, keeping its shape.
struct PictureNeeds {
  PictureSize least;
  PictureSize cover;
  long long max_pixels = kMaxSourcePixels;
};

// Throws ConvertError(kExitDataErr) for a picture of more than max_pixels
// pixels.
void CheckPixelCount(int width, int height, const std::string& name,
                     long long max_pixels);
// The refusal of a picture file that ends early.
std::string Truncated(const std::string& name);
// The refusal of bytes that are no picture of a format read here.
std::string NotAPicture(const std::string& name);
// `width` x `height` pixels of 8-bit RGBA, `stride` bytes a row, laid over
// black.
RgbImage OverBlack(const std::uint8_t* rgba, int width, int height,
                   std::size_t stride);

// Decodes a PNG, JPEG, GIF (first frame), BMP, TGA, PNM, WebP, HEIC (HEIF
// or AVIF), TIFF (first page) or SVG file, told apart by its first bytes;
// transparent pixels are laid over black. Throws ConvertError(kExitDataErr)
// when it is empty, no picture, is damaged or truncated, or is smaller than
// needs.least, or larger than needs.max_pixels; std::bad_alloc when memory
// runs out.
RgbImage DecodeSourceImage(std::span<const std::uint8_t> bytes,
                           const std::string& name, const PictureNeeds& needs);
// The same for a file; kExitNoInput when it cannot be read.
RgbImage LoadSourceImage(const std::filesystem::path& path,
                         const PictureNeeds& needs);

// The rectangle of the source resampled to width x height, in linear light.
// Columns wrap around when wrap_columns is set (a map of a globe).
RgbImage Resample(const RgbImage& source, const SourceRect& rect, int width,
                  int height, bool wrap_columns);

}  // namespace yule::convert

#endif  // YULE_CONVERT_SOURCE_IMAGE_H_
