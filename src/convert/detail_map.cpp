/*
 * Reduces a picture to a coarse grid of brightness cells, scores each cell by how sharply it
 * differs from its right and lower neighbours, and answers questions about where that detail lies.
 * The constructor does the grid work once and keeps a running-sum table, so that Mean can rate a
 * rectangle from four lookups. Subject builds a second table from the detail above the background,
 * slides a window over it and hands the best place to Middle. Callers give and get source pixels;
 * `scale_`, the pixels along a cell's side, converts at the borders.
 */
#include "convert/detail_map.h"

#include <algorithm>
#include <cmath>

namespace yule::convert {
namespace {

// Brightness steps up to this (of 255) are a smooth gradient or noise, not
// detail: a sky shades by a level or so from cell to cell.
constexpr double kStepFloor = 3.0;
// A subject's window holds at least this many times the picture's mean
// detail beyond the background; below it the picture is even.
constexpr double kStandsOut = 2.0;

// The floor is subtracted, not just tested, so detail grows from zero: levels 10 and 12 give 0, 10
// and 20 give 7.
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
      // The cells at the right and lower edges may cover fewer pixels, so the average divides by
      // the pixels counted.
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
  const int step = std::max(
      1, (std::max(image.width, image.height) + kMaxSide - 1) / kMaxSide);
  // Rounded up so that no pixel is left out: 10 pixels at a step of 4 make 3 cells, the last one 2
  // pixels wide. Each cell thus holds at least one pixel.
  width_ = (image.width + step - 1) / step;
  height_ = (image.height + step - 1) / step;
  scale_ = step;
  const std::vector<double> light = Brightness(image, step, width_, height_);
  auto cell = [&](int x, int y) {
    return light[static_cast<std::size_t>(y) * width_ + x];
  };
  detail_.resize(light.size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // At the border a cell is compared with itself, which adds no detail.
      const double right = x + 1 < width_ ? cell(x + 1, y) : cell(x, y);
      const double below = y + 1 < height_ ? cell(x, y + 1) : cell(x, y);
      detail_[static_cast<std::size_t>(y) * width_ + x] =
          Step(right, cell(x, y)) + Step(below, cell(x, y));
    }
  }
  sums_ = SumTable(detail_);
}

// Entry (x, y) holds the sum of the cells left of x and above y. The extra first row and column
// stay zero, so windows touching the edge need no special case. Needs `width_` and `height_` set.
std::vector<double> DetailMap::SumTable(
    const std::vector<double>& cells) const {
  std::vector<double> sums(static_cast<std::size_t>(width_ + 1) *
                           (height_ + 1));
  for (int y = 0; y < height_; ++y) {
    double row = 0;
    for (int x = 0; x < width_; ++x) {
      row += cells[static_cast<std::size_t>(y) * width_ + x];
      sums[static_cast<std::size_t>(y + 1) * (width_ + 1) + x + 1] =
          sums[static_cast<std::size_t>(y) * (width_ + 1) + x + 1] + row;
    }
  }
  return sums;
}

double DetailMap::At(const std::vector<double>& sums, int x, int y) const {
  return sums[static_cast<std::size_t>(std::clamp(y, 0, height_)) *
                  (width_ + 1) +
              std::clamp(x, 0, width_)];
}

// Widens the rectangle to whole cells, at least one each way: at a scale of 4, left 5 and width 6
// take cells 1 and 2. Parts outside the picture add no detail but still count in the area, which
// lowers the mean.
double DetailMap::Mean(const SourceRect& rect) const {
  const int x0 = static_cast<int>(std::floor(rect.left / scale_));
  const int y0 = static_cast<int>(std::floor(rect.top / scale_));
  const int x1 = std::max(
      x0 + 1, static_cast<int>(std::ceil((rect.left + rect.width) / scale_)));
  const int y1 = std::max(
      y0 + 1, static_cast<int>(std::ceil((rect.top + rect.height) / scale_)));
  const double sum = At(sums_, x1, y1) - At(sums_, x0, y1) - At(sums_, x1, y0) +
                     At(sums_, x0, y0);
  return sum / ((x1 - x0) * (y1 - y0));
}

// The background is the median detail, so at least half of the cells come out as zero.
std::vector<double> DetailMap::Contrast() const {
  std::vector<double> sorted = detail_;
  const auto middle = sorted.begin() + sorted.size() / 2;
  std::nth_element(sorted.begin(), middle, sorted.end());
  const double background = *middle;
  std::vector<double> contrast(detail_.size());
  for (std::size_t i = 0; i < detail_.size(); ++i)
    contrast[i] = std::max(0.0, detail_[i] - background);
  return contrast;
}

std::optional<PicturePoint> DetailMap::Subject(double width,
                                               double height) const {
  const std::vector<double> contrast = Contrast();
  const std::vector<double> sums = SumTable(contrast);
  const int w =
      std::clamp(static_cast<int>(std::lround(width / scale_)), 1, width_);
  const int h =
      std::clamp(static_cast<int>(std::lround(height / scale_)), 1, height_);
  double best = 0;
  int best_x = 0;
  int best_y = 0;
  for (int y = 0; y + h <= height_; ++y) {
    for (int x = 0; x + w <= width_; ++x) {
      const double sum = At(sums, x + w, y + h) - At(sums, x, y + h) -
                         At(sums, x + w, y) + At(sums, x, y);
      // Strictly greater: among equal windows the topmost wins, then the leftmost.
      if (sum > best) {
        best = sum;
        best_x = x;
        best_y = y;
      }
    }
  }
  const double mean = At(sums, width_, height_) / (width_ * height_);
  // With a mean of 1, a window of 25 cells needs a sum of 50. One covering over half the picture
  // cannot reach twice the mean. A positive `best` also keeps Middle from dividing by zero.
  if (best <= 0 || best / (w * h) < kStandsOut * mean) return std::nullopt;
  return Middle(contrast, best_x, best_y, best_x + w, best_y + h);
}

// The centre of the window's contrast, weighted by cell, so the point can sit off the window's own
// centre.
PicturePoint DetailMap::Middle(const std::vector<double>& contrast, int x0,
                               int y0, int x1, int y1) const {
  double weight = 0;
  double sum_x = 0;
  double sum_y = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const double c = contrast[static_cast<std::size_t>(y) * width_ + x];
      weight += c;
      // A cell's steps lie on its right and its lower edge.
      sum_x += c * (x + 0.75);
      sum_y += c * (y + 0.75);
    }
  }
  return {sum_x / weight * scale_, sum_y / weight * scale_};
}

}  // namespace yule::convert
