#ifndef YULE_CONVERT_PICTURE_CONVERTER_H_
#define YULE_CONVERT_PICTURE_CONVERTER_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/quantizer.h"
#include "convert/source_image.h"

namespace yule::convert {

// A point of the source picture, in its pixels.
struct FocusPoint {
  int x = 0;
  int y = 0;
};

struct PictureOptions {
  bool dither = true;
  std::optional<FocusPoint> focus;
  // The narrowest crop onto the most detail rather than the largest that
  // puts the subject under the zoom's end.
  bool close = false;
};

// The opening picture: the source is cropped to the screen's shape (4:3 on
// the monitor; a 320x200 source is taken as screen pixels already), the
// largest part of it that puts its subject (or the focus) under the zoom's
// end, scaled to 320x200 and quantized into the palette entries that no later
// scene recolours while the picture may still be on screen. Entry 0 stays
// black, since the zoom never writes screen column 319, and 255 is white, as
// the loader makes it.
class PictureConverter {
 public:
  // The entries the picture may use: 1, 3, 5..14, 16..126 and 193..249.
  static std::vector<std::uint8_t> FreeEntries();
  // The screen rectangle that the opening zoom's last frame shows.
  static constexpr int kZoomLeft = 214;
  static constexpr int kZoomTop = 84;
  static constexpr int kZoomRight = 288;
  static constexpr int kZoomBottom = 130;

  explicit PictureConverter(PictureOptions options) : options_(options) {}

  // 768 palette bytes and 64000 pixels, with what to tell the user.
  std::vector<std::uint8_t> Convert(const std::filesystem::path& source,
                                    Report& report) const;
  // The part of the source that fills the screen.
  SourceRect Crop(const RgbImage& image) const;

 private:
  void ReportZoom(const std::filesystem::path& source, const RgbImage& image,
                  const SourceRect& crop, const IndexedImage& screen,
                  Report& report) const;
  // What the crop loses: a small picture enlarged, a wide or tall one cut.
  void ReportShape(const std::filesystem::path& source, const RgbImage& image,
                   const SourceRect& crop, Report& report) const;
  std::string FocusText() const;

  PictureOptions options_;
};

// The picture file of an indexed 320x200 image.
std::vector<std::uint8_t> PictureFileBytes(const IndexedImage& image);

}  // namespace yule::convert

#endif  // YULE_CONVERT_PICTURE_CONVERTER_H_
