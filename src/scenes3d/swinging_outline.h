#ifndef YULE_SCENES3D_SWINGING_OUTLINE_H_
#define YULE_SCENES3D_SWINGING_OUTLINE_H_

#include <array>
#include <cstdint>

#include "display/display.h"
#include "scenes3d/projection.h"

namespace yule {

// The green outline that swings over the fading tree, then leaves its trail.
class SwingingOutline {
 public:
  static constexpr int kSlots = 20;
  // The outline's palette entry, the one the timer fade spares.
  static constexpr std::uint8_t kColour = 250;

  explicit SwingingOutline(Display& display);
  void InitOutline();
  // Needs the pages open, BackgroundPage holding the picture to swing over.
  // Returns early, key unread, when a key is waiting during the swings.
  void RunSwingingOutline();

  const std::array<Point3, kSlots>& outline_points() const {
    return outline_points_;
  }
  int outline_count() const { return outline_count_; }

  // One frame: the background, the outline at `angle`, the flip and the
  // frame's wait.
  void DrawOutlineFrame(std::int16_t dx, std::int16_t dy, std::int16_t scale,
                        std::int16_t angle);

 private:
  void DrawOutlineTrailFrame(std::int16_t dx, std::int16_t dy,
                             std::int16_t scale, std::int16_t angle);
  void ProjectOutline(std::int16_t scale, std::int16_t angle);
  void DrawOutlineLines(std::int16_t dx, std::int16_t dy);

  Display& display_;
  std::array<Point3, kSlots> outline_points_{};
  std::array<ProjectedPoint, kSlots> projected_outline_{};
  int outline_count_ = 0;
};

}  // namespace yule

#endif  // YULE_SCENES3D_SWINGING_OUTLINE_H_
