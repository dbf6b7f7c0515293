#include "scenes3d/swinging_outline.h"

#include <span>

namespace yule {
namespace {

// Hangs from point 1, 50 units left of the pivot; the last point closes it.
constexpr Point3 kOutline[] = {
    {-50, 0, 0},  {-46, 7, 0},  {-40, 9, 0},  {-41, 14, 0}, {-42, 19, 0},
    {-38, 21, 0}, {-33, 23, 0}, {-33, 26, 0}, {-35, 31, 0}, {-35, 36, 0},
    {-44, 33, 0}, {-49, 33, 0}, {-47, 26, 0}, {-48, 23, 0}, {-54, 15, 0},
    {-51, 9, 0},  {-50, 0, 0}};
constexpr int kOutlinePoints = sizeof(kOutline) / sizeof(kOutline[0]);

constexpr std::int16_t kPivotX = 149;
constexpr std::int16_t kPivotY = 99;
constexpr int kSwings = 4;
constexpr int kFrameMs = 100;
constexpr int kTrailEvery = 20;

}  // namespace

SwingingOutline::SwingingOutline(Display& display) : display_(display) {}

void SwingingOutline::InitOutline() {
  outline_points_.fill(Point3{});
  for (int i = 0; i < kOutlinePoints; ++i) outline_points_[i] = kOutline[i];
  outline_count_ = kOutlinePoints;
  display_.palette.SetColor(kColour, 0, 63, 0);
}

void SwingingOutline::RunSwingingOutline() {
  Platform& platform = display_.platform;
  std::int16_t angle = 0;
  std::int16_t dy = -80;
  for (int swing = 0; swing < kSwings; ++swing) {
    while (angle < 130 && !platform.KeyPressed()) {
      DrawOutlineFrame(0, dy, 1, angle);
      angle += 10;
      if (dy < 0) ++dy;
    }
    while (angle > 20 && !platform.KeyPressed()) {
      DrawOutlineFrame(0, dy, 1, angle);
      angle -= 10;
      if (dy < 0) ++dy;
    }
    if (platform.KeyPressed()) return;
  }
  Screen& screen = display_.screen;
  screen.FillPage(screen.BackgroundPage(), 0);
  // The last turn is never cut short: no key is tested here.
  for (int t = angle; t > angle - 350; t -= 10) {
    DrawOutlineTrailFrame(0, 0, 1, static_cast<std::int16_t>(t));
  }
}

void SwingingOutline::DrawOutlineFrame(std::int16_t dx, std::int16_t dy,
                                       std::int16_t scale, std::int16_t angle) {
  Screen& screen = display_.screen;
  screen.CopyPage(screen.DrawPage(), screen.BackgroundPage());
  ProjectOutline(scale, angle);
  DrawOutlineLines(dx, dy);
  screen.FlipPage();
  display_.platform.Delay(kFrameMs);
}

void SwingingOutline::DrawOutlineTrailFrame(std::int16_t dx, std::int16_t dy,
                                            std::int16_t scale,
                                            std::int16_t angle) {
  DrawOutlineFrame(dx, dy, scale, angle);
  Screen& screen = display_.screen;
  screen.SetPlot(&Screen::PlotToBackground);
  // A signed remainder: -10 leaves a copy, -20 does not.
  if (angle % kTrailEvery != 0) DrawOutlineLines(dx, dy);
  screen.SetPlot(&Screen::PlotToDraw);
}

void SwingingOutline::ProjectOutline(std::int16_t scale, std::int16_t angle) {
  RotateAndProject(
      std::span<const Point3>(outline_points_.data(), outline_count_), 0, 0,
      DegToRad(angle), kPivotX, kPivotY, static_cast<double>(scale),
      projected_outline_);
}

void SwingingOutline::DrawOutlineLines(std::int16_t dx, std::int16_t dy) {
  const auto& p = projected_outline_;
  for (int i = 1; i < outline_count_; ++i) {
    display_.screen.DrawLine(static_cast<std::int16_t>(p[i].x + dx),
                             static_cast<std::int16_t>(p[i].y + dy),
                             static_cast<std::int16_t>(p[i - 1].x + dx),
                             static_cast<std::int16_t>(p[i - 1].y + dy),
                             kColour);
  }
}

}  // namespace yule
