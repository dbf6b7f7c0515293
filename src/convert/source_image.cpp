#include "convert/source_image.h"

#include <stb_image_resize.h>

#include <climits>
#include <string>

#include "convert/convert_error.h"
#include "convert/exif_orientation.h"
#include "convert/file_io.h"
#include "convert/heif_decoder.h"
#include "convert/picture_format.h"
#include "convert/pnm_reader.h"
#include "convert/stb_decoder.h"
#include "convert/svg_decoder.h"
#include "convert/tiff_decoder.h"
#include "convert/webp_decoder.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

std::string Dimensions(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The decoder the first bytes call for.
RgbImage Decode(std::span<const std::uint8_t> bytes, const std::string& name,
                const PictureNeeds& needs) {
  const long long max = needs.max_pixels;
  switch (SniffPictureFormat(bytes)) {
    case PictureFormat::kPnm:
      return ReadPnm(bytes, name, max);
    case PictureFormat::kWebp:
      return DecodeWebp(bytes, name, max);
    case PictureFormat::kHeif:
      return DecodeHeif(bytes, name, max);
    case PictureFormat::kTiff:
      return DecodeTiff(bytes, name, max);
    case PictureFormat::kSvg:
      return DecodeSvg(bytes, name, needs.cover, max);
    case PictureFormat::kOther:
      break;
  }
  return Orient(DecodeWithStb(bytes, name, max), ExifOrientation(bytes));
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

std::string NotAPicture(const std::string& name) {
  return name +
         " is not a picture (PNG, JPEG, GIF, BMP, TGA, PNM, WebP, HEIC, TIFF "
         "or SVG)";
}

RgbImage OverBlack(const std::uint8_t* rgba, int width, int height,
                   std::size_t stride) {
  RgbImage image{width, height, {}};
  image.rgb.resize(std::size_t{3} * width * height);
  std::uint8_t* out = image.rgb.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* p = rgba + y * stride;
    for (int x = 0; x < width; ++x, p += 4)
      for (int c = 0; c < 3; ++c)
        *out++ = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
  }
  return image;
}

RgbImage DecodeSourceImage(std::span<const std::uint8_t> bytes,
                           const std::string& name, const PictureNeeds& needs) {
  // No decoder is handed nothing: an empty span has no data to point at.
  if (bytes.empty()) throw ConvertError(kExitDataErr, name + " is empty");
  if (bytes.size() > INT_MAX)
    throw ConvertError(kExitDataErr, name + " is too large");
  const RgbImage image = Decode(bytes, name, needs);
  const PictureSize least = needs.least;
  if (image.width < least.width || image.height < least.height)
    throw ConvertError(
        kExitDataErr,
        name + " is too small (" + Dimensions(image.width, image.height) +
            " pixels; at least " + Dimensions(least.width, least.height) + ")");
  return image;
}

RgbImage LoadSourceImage(const std::filesystem::path& path,
                         const PictureNeeds& needs) {
  return DecodeSourceImage(ReadInputFile(path, kMaxFileBytes), path.string(),
                           needs);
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
