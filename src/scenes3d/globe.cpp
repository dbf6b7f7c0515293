#include "scenes3d/globe.h"

#include <cstdlib>
#include <memory>
#include <span>

namespace yule {

std::int16_t ISqrt(std::int16_t n) {
  if (n <= 0) return 0;
  int x = 1;
  int y = n;
  do {
    x = (x + y) / 2;
    y = n / x;
  } while (std::abs(x - y) >= 2);
  return static_cast<std::int16_t>((x + y) / 2);
}

Globe::Globe(Display& display) : display_(display) {}

void Globe::LoadGlobeTexture() {
  Platform& platform = display_.platform;
  texture_ = platform.AllocateBlock();
  std::unique_ptr<DosFile> file = platform.OpenOrHalt(kTextureFile);
  platform.ReadOrHalt(*file, display_.palette.Palette());
  display_.palette.UploadPalette();
  platform.ReadOrHalt(*file, *texture_);
  file.reset();

  // A picture without its colour-0 frame stops the scans at its edge.
  texture_width_ = 0;
  while (texture_width_ < kMaxTextureWidth &&
         Texel(texture_width_ + 1, 0) != 0) {
    ++texture_width_;
  }
  texture_height_ = 0;
  while (texture_height_ < kMaxTextureHeight &&
         Texel(0, texture_height_ + 1) != 0) {
    ++texture_height_;
  }
  globe_radius_ = static_cast<std::int16_t>(texture_height_ / 2);
}

void Globe::DrawGlobe(std::int16_t cx, std::int16_t cy, std::int16_t scroll,
                      std::int16_t row_offset) {
  // Without a texture width there is nothing to spin: the globe is left out.
  if (globe_radius_ < 2 || texture_width_ < 1) return;
  const int r2 = globe_radius_ * globe_radius_ + 1;
  int a = 0;
  int b = globe_radius_;
  const auto span = [&](int half_width, int y) {
    GlobeSpan(static_cast<std::int16_t>(cx - half_width),
              static_cast<std::int16_t>(cx + half_width),
              static_cast<std::int16_t>(y), scroll, row_offset);
  };
  do {
    span(a, cy + b);
    span(a, cy - b);
    span(b, cy + a);
    span(b, cy - a);
    ++a;
    b = ISqrt(static_cast<std::int16_t>(r2 - a * a));
  } while (a <= b);
}

void Globe::GlobeSpan(std::int16_t x0, std::int16_t x1, std::int16_t y,
                      std::int16_t scroll, std::int16_t row_offset) {
  Screen& screen = display_.screen;
  if (screen.plot() != &Screen::PlotToDraw) {
    for (int x = x0; x <= x1; ++x) {
      TexturePlot(static_cast<std::int16_t>(x), y,
                  static_cast<std::int16_t>(scroll + (x - x0)),
                  static_cast<std::int16_t>(row_offset + y));
    }
    return;
  }
  // Into DrawPage a row at a time, with the texel column stepped and wrapped
  // as TexturePlot wraps it: the same pixels, without a call for each.
  if (!texture_ || y < 0 || y >= kScreenHeight) return;
  int v = static_cast<std::int16_t>(row_offset + y);
  while (texture_height_ > 0 && v > texture_height_) v -= texture_height_;
  if (v < 0 || v > texture_height_ || texture_width_ < 1) return;
  int u = scroll;
  while (u > texture_width_) u -= texture_width_;
  const std::uint8_t* texels = texture_->data() + v * kScreenWidth;
  std::uint8_t* row = screen.DrawPage().data() + y * kScreenWidth;
  for (int x = x0; x <= x1; ++x) {
    if (x >= 0 && x < kScreenWidth && u >= 0) row[x] = texels[u];
    u = u == texture_width_ ? 1 : u + 1;
  }
}

void Globe::TexturePlot(std::int16_t x, std::int16_t y, std::int16_t u,
                        std::int16_t v) {
  if (!texture_) return;
  // Repeated subtraction rather than a division; a period of 0 has nothing
  // to subtract, and the bounds test below then rejects the coordinate.
  if (texture_width_ > 0) {
    while (u > texture_width_)
      u = static_cast<std::int16_t>(u - texture_width_);
  }
  if (texture_height_ > 0) {
    while (v > texture_height_) {
      v = static_cast<std::int16_t>(v - texture_height_);
    }
  }
  if (u < 0 || v < 0 || u > texture_width_ || v > texture_height_) return;
  display_.screen.Plot(x, y, Texel(u, v));
}

}  // namespace yule
