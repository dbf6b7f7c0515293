#ifndef YULE_SCENES3D_BOX_MODEL_H_
#define YULE_SCENES3D_BOX_MODEL_H_

#include <array>
#include <cstdint>

#include "scenes3d/projection.h"

namespace yule {

inline constexpr int kBoxFaceCount = 7;
inline constexpr int kBoxCornerCount = 4 * kBoxFaceCount;

// Seven faces of four corners each, face after face: four walls, two lid
// flaps and the bottom. Faces keep their own copies of shared corners.
using BoxModel = std::array<Point3, kBoxCornerCount>;

// Corner `corner` (1 to 4) of face `face` (1 to 7).
inline Point3& BoxCorner(BoxModel& model, int face, int corner) {
  return model[(face - 1) * 4 + (corner - 1)];
}
inline const Point3& BoxCorner(const BoxModel& model, int face, int corner) {
  return model[(face - 1) * 4 + (corner - 1)];
}

// The closed box, 100 units a side about the origin, top at y = -50.
void InitBoxModel(BoxModel& model);
// Lifts the free edges of both lid flaps one unit up and out.
void OpenLidStep(BoxModel& model);
// Lets the walls' top edges fall one unit and out, the walls in the z
// planes sliding in z on even frames; the flaps follow their hinges.
void UnfoldStep(BoxModel& model, std::uint8_t n);

}  // namespace yule

#endif  // YULE_SCENES3D_BOX_MODEL_H_
