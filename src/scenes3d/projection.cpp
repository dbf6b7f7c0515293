#include "scenes3d/projection.h"

namespace yule {

double DegToRad(double degrees) { return degrees; }

void RotateAndProject(std::span<const Point3> points, double a, double b,
                      double c, std::int16_t centre_x, std::int16_t centre_y,
                      double scale, std::span<ProjectedPoint> out) {
  (void)points;
  (void)a;
  (void)b;
  (void)c;
  (void)centre_x;
  (void)centre_y;
  (void)scale;
  (void)out;
}

double FaceDepth(const ProjectedFace& face) {
  (void)face;
  return 0;
}

void SortFaces(std::span<ProjectedFace> faces) { (void)faces; }

}  // namespace yule
