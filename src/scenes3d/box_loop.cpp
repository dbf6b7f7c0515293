#include "scenes3d/box_loop.h"

#include "scenes3d/quad_fill.h"

namespace yule {
namespace {

constexpr std::int16_t kBoxCentreX = 159;
constexpr std::int16_t kBoxCentreY = 99;
constexpr double kTiltDegrees = 20;
constexpr double kStartScale = 0.01;
constexpr double kScaleStep = 0.05;
constexpr std::int16_t kGridLines = 5;
constexpr std::int16_t kScrollStep = 5;

// The phases by the count of frames drawn: the box grows below 14 and turns
// below 21; the lid opens from 39 to 87, the walls fall from 89 to 159, and
// the globe shows from frame 39 on.
constexpr int kGlobeFirst = 39;
constexpr int kGrowFrames = 14;
constexpr int kTurnFrames = 21;
constexpr int kLidFirst = 39;
constexpr int kLidEnd = 88;
constexpr int kUnfoldEnd = 160;

}  // namespace

void DrawBoxFaces(Screen& screen, std::span<const ProjectedFace> faces,
                  bool globe_due, const std::function<void()>& draw_globe) {
  for (const ProjectedFace& face : faces) {
    if (globe_due && FaceDepth(face) > 0) {
      draw_globe();
      globe_due = false;
    }
    const auto& [c1, c2, c3, c4] = face;
    HatchQuad(screen, c1.x, c1.y, c2.x, c2.y, c3.x, c3.y, c4.x, c4.y,
              kGridColour, kGridLines);
    screen.DrawLine(c4.x, c4.y, c1.x, c1.y, kOutlineColour);
    screen.DrawLine(c1.x, c1.y, c2.x, c2.y, kOutlineColour);
    screen.DrawLine(c2.x, c2.y, c3.x, c3.y, kOutlineColour);
    screen.DrawLine(c3.x, c3.y, c4.x, c4.y, kOutlineColour);
  }
}

BoxLoop::BoxLoop(Display& display, Globe& globe)
    : display_(display), globe_(globe) {}

void BoxLoop::InitBoxModel() { yule::InitBoxModel(model_); }

void BoxLoop::RunBoxLoop() {
  SetUp();
  while (!display_.platform.KeyPressed() && !Finished()) {
    DrawFrame();
    Advance();
  }
}

void BoxLoop::SetUp() {
  globe_.LoadGlobeTexture();
  display_.palette.SetColor(kOutlineColour, 0, 63, 0);
  display_.palette.SetColor(kGridColour, 0, 43, 0);
  angle_ = 0;
  scale_ = kStartScale;
  n_ = 0;
  globe_scroll_ = globe_.texture_width();
}

void BoxLoop::DrawFrame() {
  Screen& screen = display_.screen;
  screen.ClearDrawPage();
  RotateAndProject(model_, DegToRad(angle_), DegToRad(kTiltDegrees), 0,
                   kBoxCentreX, kBoxCentreY, scale_, projected_points_);
  for (int face = 0; face < kBoxFaceCount; ++face) {
    for (int corner = 0; corner < 4; ++corner) {
      projected_faces_[face][corner] = projected_points_[face * 4 + corner];
    }
  }
  SortFaces(projected_faces_);
  DrawBoxFaces(screen, projected_faces_, n_ >= kGlobeFirst, [this] {
    globe_.DrawGlobe(kGlobeX, kGlobeY, globe_scroll_, kGlobeRowOffset);
  });
  screen.FlipPage();
}

void BoxLoop::Advance() {
  ++n_;
  if (n_ < kTurnFrames) {
    angle_ = static_cast<std::int16_t>(angle_ + 10);
    if (angle_ == 360) angle_ = 0;
  }
  if (n_ < kGrowFrames) scale_ += kScaleStep;
  if (n_ >= kLidFirst && n_ < kLidEnd) {
    OpenLidStep(model_);
  } else if (n_ > kLidEnd && n_ < kFrameCount) {
    // A texture of width 0 has no period to wrap by; its scroll stays put.
    if (globe_.texture_width() > 0) {
      globe_scroll_ = static_cast<std::int16_t>(globe_scroll_ - kScrollStep);
      while (globe_scroll_ < 0) {
        globe_scroll_ =
            static_cast<std::int16_t>(globe_scroll_ + globe_.texture_width());
      }
    }
    if (n_ < kUnfoldEnd) UnfoldStep(model_, static_cast<std::uint8_t>(n_));
  }
}

}  // namespace yule
