#include "convert/texture_converter.h"

#include <cmath>
#include <string>

#include "convert/picture_converter.h"
#include "convert/quantizer.h"
#include "convert/source_image.h"

namespace yule::convert {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::vector<std::uint8_t> TextureEntries() {
  std::vector<std::uint8_t> entries;
  for (int i = 1; i <= 249; ++i)
    entries.push_back(static_cast<std::uint8_t>(i));
  return entries;
}

// The map in columns 1..kPeriod, column 0 repeating the last, on a page of
// colour 0.
IndexedImage PlaceTexture(const IndexedImage& map) {
  IndexedImage page{kWidth, kHeight, map.palette, {}};
  page.pixels.assign(kWidth * kHeight, 0);
  for (int v = 0; v < map.height; ++v) {
    const std::uint8_t* row = map.pixels.data() + v * map.width;
    std::uint8_t* out = page.pixels.data() + v * kWidth;
    std::copy(row, row + map.width, out + 1);
    out[0] = row[map.width - 1];
  }
  return page;
}

}  // namespace

TextureSize MeasureTexture(std::span<const std::uint8_t> pixels) {
  TextureSize size;
  while (size.width + 1 < kWidth && pixels[size.width + 1] != 0) ++size.width;
  while (size.height + 1 < kHeight && pixels[(size.height + 1) * kWidth] != 0)
    ++size.height;
  size.radius = size.height / 2;
  return size;
}

std::vector<std::uint8_t> TextureConverter::Convert(
    const std::filesystem::path& source, Report& report) const {
  const RgbImage image =
      LoadSourceImage(source, {{kRadius, kRadius / 2}, {kPeriod, kRows}});
  const double shape = static_cast<double>(image.width) / image.height;
  if (std::abs(shape - 2.0) > 0.1) {
    report.warnings.push_back(
        source.string() + " is " + std::to_string(image.width) + "x" +
        std::to_string(image.height) +
        ", not twice as wide as high: the globe shows it stretched");
  }
  const RgbImage map = Resample(image,
                                {0, 0, static_cast<double>(image.width),
                                 static_cast<double>(image.height)},
                                kPeriod, kRows, true);
  const IndexedImage page =
      PlaceTexture(Quantize(map, TextureEntries(), dither_));
  const TextureSize size = MeasureTexture(page.pixels);
  report.notes.push_back(
      "texture " + std::to_string(kPeriod + 1) + "x" + std::to_string(kRows) +
      " texels: the globe measures width " + std::to_string(size.width) +
      ", height " + std::to_string(size.height) + ", radius " +
      std::to_string(size.radius) + " (the largest radius the box allows)");
  return PictureFileBytes(page);
}

}  // namespace yule::convert
