#ifndef YULE_SCENES3D_BOX_LOOP_H_
#define YULE_SCENES3D_BOX_LOOP_H_

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "display/display.h"
#include "scenes3d/box_model.h"
#include "scenes3d/globe.h"
#include "scenes3d/projection.h"

namespace yule {

// Where the globe sits: a little left of and below the box's centre, with
// the texture row 30 above the screen row.
inline constexpr std::int16_t kGlobeX = 154;
inline constexpr std::int16_t kGlobeY = 104;
inline constexpr std::int16_t kGlobeRowOffset = -30;

inline constexpr std::uint8_t kFaceColour = 0;
inline constexpr std::uint8_t kOutlineColour = 254;
inline constexpr std::uint8_t kGridColour = 255;

// Paints the faces in the order given, each hatched and outlined. When
// `globe_due`, `draw_globe` runs once, just before the first face of
// positive average depth: the globe stands at depth 0.
void DrawBoxFaces(Screen& screen, std::span<const ProjectedFace> faces,
                  bool globe_due, const std::function<void()>& draw_globe);

// The gift box's frame loop: it grows and turns, stops, opens its lid over
// the globe and lets its walls fall while the globe spins.
class BoxLoop {
 public:
  static constexpr int kFrameCount = 193;

  BoxLoop(Display& display, Globe& globe);
  BoxLoop(const BoxLoop&) = delete;
  BoxLoop& operator=(const BoxLoop&) = delete;

  void InitBoxModel();
  // Needs the pages open. Returns after the last frame, or when a key is
  // waiting (left unread).
  void RunBoxLoop();

  // RunBoxLoop in its parts, in the order it calls them.
  void SetUp();
  bool Finished() const { return n_ >= kFrameCount; }
  // Draws frame n into DrawPage and flips it.
  void DrawFrame();
  // Counts the frame and moves the animation on to the next one.
  void Advance();

  std::int16_t angle() const { return angle_; }
  double scale() const { return scale_; }
  std::int32_t frame() const { return n_; }
  std::int16_t globe_scroll() const { return globe_scroll_; }
  const BoxModel& model() const { return model_; }
  // The last frame's faces, sorted back to front.
  const std::array<ProjectedFace, kBoxFaceCount>& projected_faces() const {
    return projected_faces_;
  }

 private:
  Display& display_;
  Globe& globe_;
  BoxModel model_{};
  std::array<ProjectedPoint, kBoxCornerCount> projected_points_{};
  std::array<ProjectedFace, kBoxFaceCount> projected_faces_{};
  std::int16_t angle_ = 0;
  double scale_ = 0;
  std::int32_t n_ = 0;
  std::int16_t globe_scroll_ = 0;
};

}  // namespace yule

#endif  // YULE_SCENES3D_BOX_LOOP_H_
