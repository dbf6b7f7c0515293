#ifndef YULE_SCENES3D_PROJECTION_H_
#define YULE_SCENES3D_PROJECTION_H_

#include <array>
#include <cstdint>
#include <span>

namespace yule {

struct Point3 {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t z = 0;
  bool operator==(const Point3&) const = default;
};

// Screen position and depth; a larger depth is nearer the viewer.
struct ProjectedPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t depth = 0;
  bool operator==(const ProjectedPoint&) const = default;
};

using ProjectedFace = std::array<ProjectedPoint, 4>;

double DegToRad(double degrees);

// Turns every point by a (vertical axis), c (viewing axis), then b
// (horizontal axis), scales it and places it about the centre. `out` must be
// at least as long as `points`.
void RotateAndProject(std::span<const Point3> points, double a, double b,
                      double c, std::int16_t centre_x, std::int16_t centre_y,
                      double scale, std::span<ProjectedPoint> out);

double FaceDepth(const ProjectedFace& face);

// Ascending by FaceDepth, with the exact exchange order of the full double
// loop (equal faces may trade places).
void SortFaces(std::span<ProjectedFace> faces);

}  // namespace yule

#endif  // YULE_SCENES3D_PROJECTION_H_
