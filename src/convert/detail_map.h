#ifndef YULE_CONVERT_DETAIL_MAP_H_
#define YULE_CONVERT_DETAIL_MAP_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "convert/source_image.h"

namespace yule::convert {

// A point of a picture, in its pixels.
struct PicturePoint {
  double x = 0;
  double y = 0;
};

// How much detail each part of a picture holds: the brightness steps between
// neighbouring pixels (edges, texture, a face) beyond those of a smooth
// gradient, summed so that the mean over
// any rectangle costs four lookups. The picture is first averaged down to at
// most kMaxSide pixels a side, so that noise and a photo's size weigh less.
class DetailMap {
 public:
  static constexpr int kMaxSide = 512;

  explicit DetailMap(const RgbImage& image);

  // The mean detail in `rect` (the picture's own pixels), 0 for none.
  double Mean(const SourceRect& rect) const;

  // The middle of the picture's subject: the width x height window (the
  // picture's pixels) that stands out most from the picture's own
  // background, the detail most parts of it have, and within it the middle
  // of what stands out. None when no window stands out clearly: an even
  // picture.
  std::optional<PicturePoint> Subject(double width, double height) const;

 private:
  // Sums over [0, x) x [0, y) of a table of (width_ + 1) x (height_ + 1).
  double At(const std::vector<double>& sums, int x, int y) const;
  std::vector<double> SumTable(const std::vector<double>& cells) const;
  // The detail beyond the background's, each cell.
  std::vector<double> Contrast() const;
  PicturePoint Middle(const std::vector<double>& contrast, int x0, int y0,
                      int x1, int y1) const;

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;  // picture pixels per map cell
  std::vector<double> detail_;
  std::vector<double> sums_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_DETAIL_MAP_H_
