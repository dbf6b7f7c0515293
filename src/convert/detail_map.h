#ifndef YULE_CONVERT_DETAIL_MAP_H_
#define YULE_CONVERT_DETAIL_MAP_H_

#include <cstdint>
#include <vector>

#include "convert/source_image.h"

namespace yule::convert {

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

 private:
  double At(int x, int y) const;  // the sum over [0, x) x [0, y)

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;  // picture pixels per map cell
  std::vector<double> sums_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_DETAIL_MAP_H_
