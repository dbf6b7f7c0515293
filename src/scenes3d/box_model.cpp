#include "scenes3d/box_model.h"

namespace yule {
namespace {

void Move(Point3& point, int dx, int dy, int dz) {
  point.x = static_cast<std::int16_t>(point.x + dx);
  point.y = static_cast<std::int16_t>(point.y + dy);
  point.z = static_cast<std::int16_t>(point.z + dz);
}

// A flap's free corner falls twice as fast as its hinge corner until it is
// level with it, then stays level.
void FallTowards(Point3& free_corner, int dx, const Point3& hinge) {
  free_corner.x = static_cast<std::int16_t>(free_corner.x + dx);
  if (free_corner.y < hinge.y) {
    free_corner.y = static_cast<std::int16_t>(free_corner.y + 2);
  } else {
    free_corner.y = hinge.y;
  }
}

void FollowHinge(Point3& flap_corner, const Point3& wall_corner) {
  flap_corner.x = wall_corner.x;
  flap_corner.y = wall_corner.y;
}

}  // namespace

void InitBoxModel(BoxModel& model) {
  model = {{
      {-50, -50, 50},  {50, -50, 50},   {50, 50, 50},   {-50, 50, 50},
      {-50, -50, -50}, {50, -50, -50},  {50, 50, -50},  {-50, 50, -50},
      {-50, -50, 50},  {-50, -50, -50}, {-50, 50, -50}, {-50, 50, 50},
      {50, -50, 50},   {50, -50, -50},  {50, 50, -50},  {50, 50, 50},
      {-50, -50, -50}, {0, -50, -50},   {0, -50, 50},   {-50, -50, 50},
      {50, -50, -50},  {0, -50, -50},   {0, -50, 50},   {50, -50, 50},
      {50, 50, 50},    {50, 50, -50},   {-50, 50, -50}, {-50, 50, 50},
  }};
}

void OpenLidStep(BoxModel& model) {
  for (int corner : {2, 3}) {
    Move(BoxCorner(model, 5, corner), -1, -1, 0);
    Move(BoxCorner(model, 6, corner), 1, -1, 0);
  }
}

void UnfoldStep(BoxModel& model, std::uint8_t n) {
  for (int corner : {1, 2}) {
    if (n % 2 == 0) {
      Move(BoxCorner(model, 1, corner), -1, 0, 1);
      Move(BoxCorner(model, 2, corner), 1, 0, -1);
    }
    Move(BoxCorner(model, 1, corner), 0, 1, 0);
    Move(BoxCorner(model, 2, corner), 0, 1, 0);
    Move(BoxCorner(model, 3, corner), -1, 1, 0);
  }
  FollowHinge(BoxCorner(model, 5, 1), BoxCorner(model, 3, 2));
  FollowHinge(BoxCorner(model, 5, 4), BoxCorner(model, 3, 1));
  for (int corner : {1, 2}) Move(BoxCorner(model, 4, corner), 1, 1, 0);
  FollowHinge(BoxCorner(model, 6, 1), BoxCorner(model, 4, 2));
  FollowHinge(BoxCorner(model, 6, 4), BoxCorner(model, 4, 1));
  FallTowards(BoxCorner(model, 5, 2), -1, BoxCorner(model, 5, 1));
  FallTowards(BoxCorner(model, 5, 3), -1, BoxCorner(model, 5, 4));
  FallTowards(BoxCorner(model, 6, 2), 1, BoxCorner(model, 6, 1));
  FallTowards(BoxCorner(model, 6, 3), 1, BoxCorner(model, 6, 4));
}

}  // namespace yule
