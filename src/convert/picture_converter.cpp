#include "convert/picture_converter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace yule::convert {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Smaller sources are refused: scaled up more than four times they would
// show their pixels as blocks.
constexpr int kMinWidth = kWidth / 4;
constexpr int kMinHeight = kHeight / 4;
// Below this spread of brightness (on 0..255) the close-up looks empty.
constexpr double kFlatSpread = 6.0;

// Where the focus lands on the screen: the middle of the zoom's last frame.
constexpr double kFocusX =
    (PictureConverter::kZoomLeft + PictureConverter::kZoomRight + 1) / 2.0 /
    kWidth;
constexpr double kFocusY =
    (PictureConverter::kZoomTop + PictureConverter::kZoomBottom + 1) / 2.0 /
    kHeight;

bool IsScreenSized(const RgbImage& image) {
  return image.width == kWidth && image.height == kHeight;
}

double Brightness(const IndexedImage& image, int x, int y) {
  const std::uint8_t* entry =
      image.palette.data() + 3 * image.pixels[y * kWidth + x];
  return 0.299 * SixToEight(entry[0]) + 0.587 * SixToEight(entry[1]) +
         0.114 * SixToEight(entry[2]);
}

double ZoomSpread(const IndexedImage& screen) {
  double sum = 0;
  double squares = 0;
  int count = 0;
  for (int y = PictureConverter::kZoomTop; y <= PictureConverter::kZoomBottom;
       ++y) {
    for (int x = PictureConverter::kZoomLeft; x <= PictureConverter::kZoomRight;
         ++x) {
      const double b = Brightness(screen, x, y);
      sum += b;
      squares += b * b;
      ++count;
    }
  }
  const double mean = sum / count;
  return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

std::string Corner(double x, double y) {
  return "(" + std::to_string(std::lround(x)) + ", " +
         std::to_string(std::lround(y)) + ")";
}

}  // namespace

std::vector<std::uint8_t> PictureConverter::FreeEntries() {
  std::vector<std::uint8_t> entries = {1, 3};
  for (int i = 5; i <= 14; ++i) entries.push_back(static_cast<std::uint8_t>(i));
  for (int i = 16; i <= 126; ++i)
    entries.push_back(static_cast<std::uint8_t>(i));
  for (int i = 193; i <= 249; ++i)
    entries.push_back(static_cast<std::uint8_t>(i));
  return entries;
}

SourceRect PictureConverter::Crop(const RgbImage& image) const {
  const double aspect = IsScreenSized(image) ? 1.6 : 4.0 / 3.0;
  const double w = image.width;
  const double h = image.height;
  double crop_w = std::min(w, h * aspect);
  if (!options_.focus) {
    const double crop_h = crop_w / aspect;
    return {(w - crop_w) / 2, (h - crop_h) / 2, crop_w, crop_h};
  }
  // The largest crop that puts the focus where the zoom ends, but never
  // less than half the whole: a focus near an edge then lands near it.
  const double fx = options_.focus->x + 0.5;
  const double fy = options_.focus->y + 0.5;
  const double full_w = crop_w;
  crop_w = std::min({crop_w, fx / kFocusX, (w - fx) / (1 - kFocusX),
                     aspect * fy / kFocusY, aspect * (h - fy) / (1 - kFocusY)});
  crop_w = std::max(crop_w, full_w / 2);
  const double crop_h = crop_w / aspect;
  const double left = std::clamp(fx - kFocusX * crop_w, 0.0, w - crop_w);
  const double top = std::clamp(fy - kFocusY * crop_h, 0.0, h - crop_h);
  return {left, top, crop_w, crop_h};
}

std::vector<std::uint8_t> PictureConverter::Convert(
    const std::filesystem::path& source, Report& report) const {
  const RgbImage image = LoadSourceImage(source, kMinWidth, kMinHeight);
  if (options_.focus &&
      (options_.focus->x >= image.width || options_.focus->y >= image.height)) {
    throw ConvertError(
        kExitUsage, "--focus " + std::to_string(options_.focus->x) + "," +
                        std::to_string(options_.focus->y) + " lies outside " +
                        source.string() + " (" + std::to_string(image.width) +
                        "x" + std::to_string(image.height) + ")");
  }
  const SourceRect crop = Crop(image);
  const bool whole = crop.left == 0 && crop.top == 0 &&
                     crop.width == image.width && IsScreenSized(image);
  const RgbImage screen =
      whole ? image : Resample(image, crop, kWidth, kHeight, false);
  IndexedImage indexed = Quantize(screen, FreeEntries(), options_.dither);
  for (int c = 0; c < 3; ++c) indexed.palette[3 * 255 + c] = 63;
  ReportZoom(source, crop, indexed, report);
  return PictureFileBytes(indexed);
}

void PictureConverter::ReportZoom(const std::filesystem::path& source,
                                  const SourceRect& crop,
                                  const IndexedImage& screen,
                                  Report& report) const {
  const double sx = crop.width / kWidth;
  const double sy = crop.height / kHeight;
  const std::string corners =
      Corner(crop.left + kZoomLeft * sx, crop.top + kZoomTop * sy) + "-" +
      Corner(crop.left + (kZoomRight + 1) * sx,
             crop.top + (kZoomBottom + 1) * sy);
  report.notes.push_back("the opening zoom ends on " + corners + " of " +
                         source.string());
  if (ZoomSpread(screen) < kFlatSpread) {
    report.warnings.push_back(
        "the zoom ends on a nearly flat part of the picture " + corners +
        "; choose what it ends on with --focus X,Y");
  }
}

std::vector<std::uint8_t> PictureFileBytes(const IndexedImage& image) {
  std::vector<std::uint8_t> bytes(image.palette.begin(), image.palette.end());
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

}  // namespace yule::convert
