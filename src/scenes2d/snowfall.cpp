#include "scenes2d/snowfall.h"

namespace yule {
namespace {

constexpr int kRightmost = kScreenWidth - 1;

bool Visible(const Flake& flake) {
  return flake.x >= 0 && flake.x < kScreenWidth && flake.y >= 0 &&
         flake.y < kScreenHeight;
}

}  // namespace

Snowfall::Snowfall(Display& display) : display_(display) {}

void Snowfall::InitSnowHeap() { snow_heap_.fill(kHeapBottom); }

void Snowfall::InitSnow() {
  Platform& platform = display_.platform;
  platform.Randomize();
  // One statement per draw: the order of the generator calls is fixed.
  for (Flake& flake : flakes_) {
    flake.x = static_cast<std::int16_t>(platform.Random(640) - 160);
    flake.y = static_cast<std::int16_t>(platform.Random(199));
    flake.dx = static_cast<std::int16_t>(1 - platform.Random(2));
    flake.dy = static_cast<std::int16_t>(platform.Random(3) + 1);
  }
  display_.palette.SetColor(kSurfaceBothLower, 40, 40, 40);
  display_.palette.SetColor(kSurfaceOneLower, 50, 50, 50);
  display_.palette.SetColor(kSurfaceFlat, 60, 60, 60);
}

void Snowfall::StartSnow() {
  if (hooked_) return;
  // Saved before the handler goes in: a tick in between runs the old one.
  saved_vector_ = display_.platform.GetTimerVector();
  display_.platform.SetTimerVector(this);
  hooked_ = true;
}

void Snowfall::StopSnow() {
  if (!hooked_) return;
  display_.platform.SetTimerVector(saved_vector_);
  hooked_ = false;
}

void Snowfall::OnTick() {
  if (saved_vector_ != nullptr) saved_vector_->OnTick();
  SnowFrame();
}

void Snowfall::SnowFrame() {
  Screen& screen = display_.screen;
  // Ticks come only at yield points and never nest, and the letter viewer's
  // block copy into BackgroundPage finishes before it yields: this copy never
  // meets a half-copied letter page.
  screen.CopyPage(screen.DrawPage(), screen.BackgroundPage());
  DrawHeap();
  MoveFlakes();
  DrawAndSettleFlakes();
  screen.FlipPage();
}

void Snowfall::PlaceAtTop(Flake& flake) {
  Platform& platform = display_.platform;
  flake.x = static_cast<std::int16_t>(platform.Random(640) - 160);
  flake.y = 0;
  flake.dx = static_cast<std::int16_t>(1 - platform.Random(2));
  flake.dy = static_cast<std::int16_t>(platform.Random(3) + 1);
}

void Snowfall::DrawHeap() {
  Screen& screen = display_.screen;
  for (int x = 0; x < kScreenWidth; ++x) {
    screen.VLine(snow_heap_[x], kHeapBottom, static_cast<std::int16_t>(x),
                 kFlakeColour);
  }
  // The edge columns have one neighbour only and keep a white top.
  for (int x = 1; x < kRightmost; ++x) {
    int colour = kSurfaceFlat;
    if (snow_heap_[x - 1] > snow_heap_[x]) --colour;
    if (snow_heap_[x + 1] > snow_heap_[x]) --colour;
    screen.Plot(static_cast<std::int16_t>(x), snow_heap_[x],
                static_cast<std::uint8_t>(colour));
  }
}

void Snowfall::MoveFlakes() {
  for (Flake& flake : flakes_) {
    flake.x = static_cast<std::int16_t>(flake.x - flake.dx);
    flake.y = static_cast<std::int16_t>(flake.y + flake.dy);
    if (flake.y > kHeapBottom) PlaceAtTop(flake);
  }
}

void Snowfall::DrawAndSettleFlakes() {
  Screen& screen = display_.screen;
  for (Flake& flake : flakes_) {
    if (!Visible(flake)) continue;
    // Drawn even when it settles now: the heap below is this frame's old one.
    screen.Plot(flake.x, flake.y, kFlakeColour);
    // Only a flake whose move ends exactly on the row above the heap lands;
    // one that steps past it falls on through the heap.
    if (flake.y != snow_heap_[flake.x] - 1) continue;
    Settle(flake.x);
    // Below the bottom row: the next move places it anew at the top.
    flake.y = kScreenHeight;
  }
}

void Snowfall::Settle(int x) {
  // A neighbour only grows while it is lower than this column, whose top is
  // at least 1 here, so no column ever passes row 0.
  if (x < kRightmost && snow_heap_[x + 1] > snow_heap_[x]) {
    --snow_heap_[x + 1];
  } else if (x > 0 && snow_heap_[x - 1] > snow_heap_[x]) {
    --snow_heap_[x - 1];
  } else {
    --snow_heap_[x];
  }
}

}  // namespace yule
