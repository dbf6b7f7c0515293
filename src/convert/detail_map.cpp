/*
 * Measures how busy the parts of a picture are. The constructor averages the picture into
 * brightness cells, scores each cell by its steps to the right and lower neighbours, and keeps
 * running sums of the scores. Mean converts a rectangle of picture pixels to cells and reads its
 * total from those sums.
 */
#include "convert/detail_map.h"

#include <algorithm>
#include <cmath>

namespace yule::convert {
namespace {

// Brightness steps up to this (of 255) are a smooth gradient or noise, not
// detail: a sky shades by a level or so from cell to cell.
constexpr double kStepFloor = 3.0;

// Brightness 100 against 102 gives 0, and 100 against 110 gives 7.
double Step(double a, double b) {
  return std::max(0.0, std::abs(a - b) - kStepFloor);
}

// The picture's brightness, averaged over cells of `step` pixels a side.
std::vector<double> Brightness(const RgbImage& image, int step, int width,
                               int height) {
  std::vector<double> cells(static_cast<std::size_t>(width) * height);
  for (int cy = 0; cy < height; ++cy) {
    for (int cx = 0; cx < width; ++cx) {
      double sum = 0;
      int count = 0;
      // The cells in the last column and row may be cut off by the picture's edge, so the mean
      // divides by the pixels actually counted.
      for (int y = cy * step; y < std::min(image.height, (cy + 1) * step);
           ++y) {
        for (int x = cx * step; x < std::min(image.width, (cx + 1) * step);
             ++x) {
          const std::uint8_t* p = image.Pixel(x, y);
          sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
          ++count;
        }
      }
      cells[static_cast<std::size_t>(cy) * width + cx] = sum / count;
    }
  }
  return cells;
}

}  // namespace

DetailMap::DetailMap(const RgbImage& image) {
  // Rounded up so that the longer side fits kMaxSide: 1600x1200 gives (1600 + 511) / 512 = 4 and a
  // map of 400x300 cells.
  const int step = std::max(
      1, (std::max(image.width, image.height) + kMaxSide - 1) / kMaxSide);
  width_ = (image.width + step - 1) / step;
  height_ = (image.height + step - 1) / step;
  scale_ = step;
  const std::vector<double> light = Brightness(image, step, width_, height_);
  auto cell = [&](int x, int y) {
    return light[static_cast<std::size_t>(y) * width_ + x];
  };
  // One extra row and column of zeros lets the sums start at 0 without a special case.
  sums_.assign(static_cast<std::size_t>(width_ + 1) * (height_ + 1), 0);
  for (int y = 0; y < height_; ++y) {
    double row = 0;
    for (int x = 0; x < width_; ++x) {
      // In the last column, and likewise the last row below, a cell is compared with itself and
      // adds no step.
      const double right = x + 1 < width_ ? cell(x + 1, y) : cell(x, y);
      const double below = y + 1 < height_ ? cell(x, y + 1) : cell(x, y);
      row += Step(right, cell(x, y)) + Step(below, cell(x, y));
      sums_[static_cast<std::size_t>(y + 1) * (width_ + 1) + x + 1] =
          sums_[static_cast<std::size_t>(y) * (width_ + 1) + x + 1] + row;
    }
  }
}

double DetailMap::At(int x, int y) const {
  return sums_[static_cast<std::size_t>(std::clamp(y, 0, height_)) *
                   (width_ + 1) +
               std::clamp(x, 0, width_)];
}

double DetailMap::Mean(const SourceRect& rect) const {
  const int x0 = static_cast<int>(std::floor(rect.left / scale_));
  const int y0 = static_cast<int>(std::floor(rect.top / scale_));
  // At least one cell wide, so a tiny rectangle cannot lead to a division by zero. At scale 4,
  // left 10 and width 20 cover cells 2 up to 8.
  const int x1 = std::max(
      x0 + 1, static_cast<int>(std::ceil((rect.left + rect.width) / scale_)));
  const int y1 = std::max(
      y0 + 1, static_cast<int>(std::ceil((rect.top + rect.height) / scale_)));
  // The top left corner is subtracted twice and so added back once.
  const double sum = At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0);
  return sum / ((x1 - x0) * (y1 - y0));
}

}  // namespace yule::convert
