#include "scenes3d/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/portable_trig.h"

namespace yule {
namespace {

// Nearest integer, halves away from zero, kept in a 16-bit word.
std::int16_t Round16(double value) {
  return static_cast<std::int16_t>(std::lround(value));
}

}  // namespace

double DegToRad(double degrees) { return degrees * std::numbers::pi / 180.0; }

void RotateAndProject(std::span<const Point3> points, double a, double b,
                      double c, std::int16_t centre_x, std::int16_t centre_y,
                      double scale, std::span<ProjectedPoint> out) {
  const double cos_a = PortableCos(a);
  const double sin_a = PortableSin(a);
  const double cos_b = PortableCos(b);
  const double sin_b = PortableSin(b);
  const double cos_c = PortableCos(c);
  const double sin_c = PortableSin(c);
  const std::size_t count = std::min(points.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) {
    const double x = points[i].x;
    const double y = points[i].y;
    const double z = points[i].z;
    const double x1 = x * cos_a - z * sin_a;
    const double z1 = x * sin_a + z * cos_a;
    const double x2 = x1 * cos_c + y * sin_c;
    const double y2 = y * cos_c - x1 * sin_c;
    const double y3 = y2 * cos_b + z1 * sin_b;
    const double d = z1 * cos_b - y2 * sin_b;
    out[i].x = Round16(x2 * scale + centre_x);
    out[i].y = Round16(y3 * scale + centre_y);
    out[i].depth = Round16(d * scale);
  }
}

double FaceDepth(const ProjectedFace& face) {
  int sum = 0;
  for (const ProjectedPoint& corner : face) sum += corner.depth;
  return sum / 4.0;
}

void SortFaces(std::span<ProjectedFace> faces) {
  // Every pair both ways, j = i included: the exchange order among equal
  // faces depends on exactly this loop (depths 0, 0, 1 give B, A, C).
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (std::size_t j = 0; j < faces.size(); ++j) {
      if (FaceDepth(faces[i]) < FaceDepth(faces[j])) {
        std::swap(faces[i], faces[j]);
      }
    }
  }
}

}  // namespace yule
