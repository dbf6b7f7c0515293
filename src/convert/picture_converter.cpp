#include "convert/picture_converter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "convert/detail_map.h"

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
// The zoom's last frame as a share of the screen.
constexpr double kEndWidth =
    (PictureConverter::kZoomRight + 1 - PictureConverter::kZoomLeft) /
    static_cast<double>(kWidth);
constexpr double kEndHeight =
    (PictureConverter::kZoomBottom + 1 - PictureConverter::kZoomTop) /
    static_cast<double>(kHeight);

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

// The narrowest crop: no narrower than the screen's 320 pixels of the
// picture (nothing enlarged before the zoom's own enlargement) nor than a
// quarter of the picture.
double NarrowestCrop(double full_width) {
  return std::min(full_width, std::max(full_width / 4, 320.0));
}

// The crop `width` wide whose zoom ends nearest to centred on (x, y), inside
// the picture.
SourceRect CropNear(const RgbImage& image, double width, double aspect,
                    double x, double y) {
  const double height = width / aspect;
  return {std::clamp(x - kFocusX * width, 0.0, image.width - width),
          std::clamp(y - kFocusY * height, 0.0, image.height - height), width,
          height};
}

// The largest crop, from `floor` to `ceiling` wide, whose zoom ends centred
// on `point`, or if none, as near to it as the picture's edges allow.
SourceRect CropOn(const RgbImage& image, double aspect, PicturePoint point,
                  double floor, double ceiling) {
  const double centred =
      std::min({point.x / kFocusX, (image.width - point.x) / (1 - kFocusX),
                aspect * point.y / kFocusY,
                aspect * (image.height - point.y) / (1 - kFocusY)});
  return CropNear(image, std::clamp(centred, floor, ceiling), aspect, point.x,
                  point.y);
}

// The zoom's last frame in the picture's pixels.
SourceRect EndWindow(const SourceRect& crop) {
  const double sx = crop.width / kWidth;
  const double sy = crop.height / kHeight;
  return {
      crop.left + PictureConverter::kZoomLeft * sx,
      crop.top + PictureConverter::kZoomTop * sy,
      (PictureConverter::kZoomRight + 1 - PictureConverter::kZoomLeft) * sx,
      (PictureConverter::kZoomBottom + 1 - PictureConverter::kZoomTop) * sy};
}

// Where the zoom's last frame has its middle.
std::pair<double, double> EndMiddle(const SourceRect& crop) {
  return {crop.left + kFocusX * crop.width, crop.top + kFocusY * crop.height};
}

// The tight crop, whose zoom ends on the most detail: crops from the whole
// width to the narrowest, each at 17 x 17 places. The middle of the whole stays
// unless a place holds clearly more, so that an even picture keeps it.
SourceRect MostDetailedCrop(const RgbImage& image, const SourceRect& middle,
                            double aspect) {
  constexpr int kSizes = 5;
  constexpr int kPlaces = 16;
  constexpr double kClearlyMore = 1.25;
  const DetailMap map(image);
  SourceRect best = middle;
  double best_detail = map.Mean(EndWindow(middle));
  const double floor = best_detail * kClearlyMore;
  const double narrowest = NarrowestCrop(middle.width);
  for (int size = 0; size < kSizes; ++size) {
    const double w =
        middle.width - size * (middle.width - narrowest) / (kSizes - 1);
    const double h = w / aspect;
    for (int i = 0; i <= kPlaces; ++i) {
      for (int j = 0; j <= kPlaces; ++j) {
        const SourceRect crop{i * (image.width - w) / kPlaces,
                              j * (image.height - h) / kPlaces, w, h};
        const double detail = map.Mean(EndWindow(crop));
        if (detail > best_detail && detail > floor) {
          best = crop;
          best_detail = detail;
        }
      }
    }
  }
  return best;
}

std::string Corner(double x, double y) {
  return "(" + std::to_string(std::lround(x)) + ", " +
         std::to_string(std::lround(y)) + ")";
}

// A factor with one decimal.
std::string Times(double factor) {
  const long tenths = std::lround(factor * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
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
  const double full_w = std::min<double>(image.width, image.height * aspect);
  const SourceRect middle{(image.width - full_w) / 2,
                          (image.height - full_w / aspect) / 2, full_w,
                          full_w / aspect};
  const double narrowest = NarrowestCrop(full_w);
  if (options_.focus) {
    // A point of the user's own may enlarge the picture, up to four times.
    const PicturePoint focus{options_.focus->x + 0.5, options_.focus->y + 0.5};
    return CropOn(image, aspect, focus, full_w / 4,
                  options_.close ? narrowest : full_w);
  }
  if (IsScreenSized(image)) return middle;
  if (options_.close) return MostDetailedCrop(image, middle, aspect);
  const std::optional<PicturePoint> subject = DetailMap(image).Subject(
      kEndWidth * narrowest, kEndHeight * narrowest / aspect);
  if (!subject) return middle;
  return CropOn(image, aspect, *subject, narrowest, full_w);
}

std::vector<std::uint8_t> PictureConverter::Convert(
    const std::filesystem::path& source, Report& report) const {
  // A drawing is drawn to fill the screen's 4:3 at its 320 columns.
  const RgbImage image = LoadSourceImage(
      source, {{kMinWidth, kMinHeight}, {kWidth, kWidth * 3 / 4}});
  if (options_.focus &&
      (options_.focus->x >= image.width || options_.focus->y >= image.height)) {
    throw ConvertError(kExitUsage, "--focus " + FocusText() + " lies outside " +
                                       source.string() + " (" +
                                       std::to_string(image.width) + "x" +
                                       std::to_string(image.height) + ")");
  }
  const SourceRect crop = Crop(image);
  const bool whole = crop.left == 0 && crop.top == 0 &&
                     crop.width == image.width && IsScreenSized(image);
  const RgbImage screen =
      whole ? image : Resample(image, crop, kWidth, kHeight, false);
  IndexedImage indexed = Quantize(screen, FreeEntries(), options_.dither);
  for (int c = 0; c < 3; ++c) indexed.palette[3 * 255 + c] = 63;
  ReportZoom(source, image, crop, indexed, report);
  return PictureFileBytes(indexed);
}

void PictureConverter::ReportZoom(const std::filesystem::path& source,
                                  const RgbImage& image, const SourceRect& crop,
                                  const IndexedImage& screen,
                                  Report& report) const {
  ReportShape(source, image, crop, report);
  const double sx = crop.width / kWidth;
  const double sy = crop.height / kHeight;
  const std::string corners =
      Corner(crop.left + kZoomLeft * sx, crop.top + kZoomTop * sy) + "-" +
      Corner(crop.left + (kZoomRight + 1) * sx,
             crop.top + (kZoomBottom + 1) * sy);
  report.notes.push_back("the opening zoom ends on " + corners + " of " +
                         source.string());
  const auto [mx, my] = EndMiddle(crop);
  if (options_.focus && (std::abs(mx - (options_.focus->x + 0.5)) > 1 ||
                         std::abs(my - (options_.focus->y + 0.5)) > 1)) {
    report.warnings.push_back(
        "--focus " + FocusText() +
        " is too near the picture's edge to be the middle of the zoom's end; "
        "it ends centred on " +
        Corner(mx - 0.5, my - 0.5));
  }
  if (ZoomSpread(screen) < kFlatSpread) {
    report.warnings.push_back(
        "the zoom ends on a nearly flat part of the picture " + corners +
        "; choose what it ends on with --focus X,Y");
  }
}

void PictureConverter::ReportShape(const std::filesystem::path& source,
                                   const RgbImage& image,
                                   const SourceRect& crop,
                                   Report& report) const {
  const std::string size =
      std::to_string(image.width) + "x" + std::to_string(image.height);
  if (image.width < kWidth || image.height < kHeight) {
    report.warnings.push_back(source.string() + " is " + size +
                              ", smaller than the screen's 320x200: it is "
                              "enlarged and shows its pixels larger");
  } else if (crop.width < kWidth) {
    report.notes.push_back("--focus " + FocusText() + " enlarges " +
                           source.string() + " " + Times(kWidth / crop.width) +
                           " times to end the zoom on it");
  }
  // Its 4:3 part is less than half of it.
  const bool wide = image.width * 3 > image.height * 8;
  const bool tall = image.height * 2 > image.width * 3;
  if (wide || tall) {
    const double kept =
        wide ? crop.width / image.width : crop.height / image.height;
    report.warnings.push_back(
        source.string() + " is " + size + ", " + (wide ? "wider" : "taller") +
        " than the screen's 4:3: the opening picture shows " +
        std::to_string(std::lround(100 * kept)) + " % of its " +
        (wide ? "width" : "height"));
  }
}

std::string PictureConverter::FocusText() const {
  return std::to_string(options_.focus->x) + "," +
         std::to_string(options_.focus->y);
}

std::vector<std::uint8_t> PictureFileBytes(const IndexedImage& image) {
  std::vector<std::uint8_t> bytes(image.palette.begin(), image.palette.end());
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

}  // namespace yule::convert
