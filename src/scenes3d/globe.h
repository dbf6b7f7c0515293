#ifndef YULE_SCENES3D_GLOBE_H_
#define YULE_SCENES3D_GLOBE_H_

#include <cstdint>

#include "display/display.h"
#include "platform/heap.h"

namespace yule {

// The integer square root by Newton's iteration: floor(sqrt(n)) for n from 0
// to 32767.
std::int16_t ISqrt(std::int16_t n);

// The spinning globe: a disc filled from a flat texture whose size is
// measured from the colour-0 frame around it in the picture.
class Globe {
 public:
  static constexpr char kTextureFile[] = "EARTH3.IMG";
  // The scans never leave the picture, so these bound the measured size.
  static constexpr int kMaxTextureWidth = kScreenWidth - 1;
  static constexpr int kMaxTextureHeight = kScreenHeight - 1;

  explicit Globe(Display& display);
  Globe(const Globe&) = delete;
  Globe& operator=(const Globe&) = delete;

  // Allocates TextureBuffer (kept for the program's lifetime), loads the
  // picture's palette onto the display and measures the texture.
  void LoadGlobeTexture();
  // The disc of radius GlobeRadius about (cx, cy); every row starts at
  // texture column `scroll`, and texture row = screen row + `row_offset`.
  void DrawGlobe(std::int16_t cx, std::int16_t cy, std::int16_t scroll,
                 std::int16_t row_offset);
  // One disc pixel from texel (u, v), wrapped into the texture. A texel that
  // does not exist (a negative row, or any column past 0 of a texture of
  // width 0) plots nothing.
  void TexturePlot(std::int16_t x, std::int16_t y, std::int16_t u,
                   std::int16_t v);

  std::int16_t texture_width() const { return texture_width_; }
  std::int16_t texture_height() const { return texture_height_; }
  std::int16_t globe_radius() const { return globe_radius_; }

 private:
  void GlobeSpan(std::int16_t x0, std::int16_t x1, std::int16_t y,
                 std::int16_t scroll, std::int16_t row_offset);
  std::uint8_t Texel(int u, int v) const {
    return (*texture_)[v * kScreenWidth + u];
  }

  Display& display_;
  Block texture_;
  std::int16_t texture_width_ = 0;
  std::int16_t texture_height_ = 0;
  std::int16_t globe_radius_ = 0;
};

}  // namespace yule

#endif  // YULE_SCENES3D_GLOBE_H_
