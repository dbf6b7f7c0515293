#include "convert/source_image.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <climits>
#include <memory>
#include <string>

#include "convert/convert_error.h"
#include "convert/exif_orientation.h"
#include "convert/file_io.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
// A photo of 64 megapixels; more would take gigabytes to decode.
constexpr long long kMaxPixels = 64'000'000;

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::string Dimensions(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

RgbImage OverBlack(const stbi_uc* rgba, int width, int height) {
  RgbImage image{width, height, {}};
  const std::size_t count = static_cast<std::size_t>(width) * height;
  image.rgb.resize(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    for (int c = 0; c < 3; ++c)
      image.rgb[3 * i + c] =
          static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
  }
  return image;
}

}  // namespace

RgbImage LoadSourceImage(const std::filesystem::path& path, int min_width,
                         int min_height) {
  const std::string name = path.string();
  const std::vector<std::uint8_t> bytes = ReadInputFile(path, kMaxFileBytes);
  if (bytes.size() > INT_MAX)
    throw ConvertError(kExitDataErr, name + " is too large");
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height,
                             &channels)) {
    throw ConvertError(kExitDataErr,
                       name +
                           " is not a picture (PNG, JPEG, GIF, BMP, TGA "
                           "or PNM)");
  }
  if (static_cast<long long>(width) * height > kMaxPixels)
    throw ConvertError(
        kExitDataErr,
        name + " is too large (" + Dimensions(width, height) + " pixels)");
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(
      bytes.data(), length, &width, &height, &channels, 4));
  if (!rgba) {
    throw ConvertError(kExitDataErr,
                       name + " is damaged (" + stbi_failure_reason() + ")");
  }
  RgbImage image =
      Orient(OverBlack(rgba.get(), width, height), ExifOrientation(bytes));
  width = image.width;
  height = image.height;
  if (width < min_width || height < min_height)
    throw ConvertError(kExitDataErr,
                       name + " is too small (" + Dimensions(width, height) +
                           " pixels; at least " +
                           Dimensions(min_width, min_height) + ")");
  return image;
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
