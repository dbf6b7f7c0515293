#include "convert/source_image.h"

#include <stb_image_resize.h>

#include <climits>
#include <string>

#include "convert/convert_error.h"
#include "convert/exif_orientation.h"
#include "convert/file_io.h"
#include "convert/pnm_reader.h"
#include "convert/stb_decoder.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

std::string Dimensions(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

void CheckPixelCount(int width, int height, const std::string& name,
                     long long max_pixels) {
  if (static_cast<long long>(width) * height > max_pixels)
    throw ConvertError(
        kExitDataErr,
        name + " is too large (" + Dimensions(width, height) + " pixels)");
}

std::string Truncated(const std::string& name) {
  return name + " is damaged (truncated: the file ends early)";
}

RgbImage DecodeSourceImage(std::span<const std::uint8_t> bytes,
                           const std::string& name, int min_width,
                           int min_height, long long max_pixels) {
  // No decoder is handed nothing: an empty span has no data to point at.
  if (bytes.empty()) throw ConvertError(kExitDataErr, name + " is empty");
  if (bytes.size() > INT_MAX)
    throw ConvertError(kExitDataErr, name + " is too large");
  const RgbImage image =
      Orient(IsPnm(bytes) ? ReadPnm(bytes, name, max_pixels)
                          : DecodeWithStb(bytes, name, max_pixels),
             ExifOrientation(bytes));
  if (image.width < min_width || image.height < min_height)
    throw ConvertError(
        kExitDataErr,
        name + " is too small (" + Dimensions(image.width, image.height) +
            " pixels; at least " + Dimensions(min_width, min_height) + ")");
  return image;
}

RgbImage LoadSourceImage(const std::filesystem::path& path, int min_width,
                         int min_height) {
  return DecodeSourceImage(ReadInputFile(path, kMaxFileBytes), path.string(),
                           min_width, min_height);
}

RgbImage Resample(const RgbImage& source, const SourceRect& rect, int width,
                  int height, bool wrap_columns) {
  RgbImage out{width, height, {}};
  out.rgb.resize(static_cast<std::size_t>(3) * width * height);
  const float s0 = static_cast<float>(rect.left / source.width);
  const float t0 = static_cast<float>(rect.top / source.height);
  const float s1 = static_cast<float>((rect.left + rect.width) / source.width);
  const float t1 = static_cast<float>((rect.top + rect.height) / source.height);
  stbir_resize_region(source.rgb.data(), source.width, source.height,
                      3 * source.width, out.rgb.data(), width, height,
                      3 * width, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE,
                      0, wrap_columns ? STBIR_EDGE_WRAP : STBIR_EDGE_CLAMP,
                      STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                      STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr, s0,
                      t0, s1, t1);
  return out;
}

}  // namespace yule::convert
