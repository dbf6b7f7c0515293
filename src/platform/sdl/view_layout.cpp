#include "platform/sdl/view_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/front_end.h"

namespace yule {
ViewLayout ViewLayout::Fit(int window_width, int window_height) {
  ViewLayout layout;
  window_width = std::max(window_width, 1);
  window_height = std::max(window_height, 1);
  if (static_cast<std::int64_t>(window_width) * 3 >
      static_cast<std::int64_t>(window_height) * 4) {
    layout.height = window_height;
    layout.width = std::max(1, window_height * 4 / 3);
  } else {
    layout.width = window_width;
    layout.height = std::max(1, window_width * 3 / 4);
  }
  layout.x = (window_width - layout.width) / 2;
  layout.y = (window_height - layout.height) / 2;
  layout.prescale_x = std::clamp(layout.width / kScreenWidth, 1, kMaxPrescale);
  layout.prescale_y =
      std::clamp(layout.height / kScreenHeight, 1, kMaxPrescale);
  return layout;
}

void DacToArgb(const PaletteTable& dac, std::uint32_t (&argb)[256]) {
  for (int i = 0; i < 256; ++i) {
    argb[i] = 0xFF000000u | std::uint32_t{ExpandComponent(dac[3 * i])} << 16 |
              std::uint32_t{ExpandComponent(dac[3 * i + 1])} << 8 |
              ExpandComponent(dac[3 * i + 2]);
  }
}

void PageToArgb(const Page& pixels, const std::uint32_t (&argb)[256], void* out,
                int pitch, int scale_x, int scale_y) {
  auto* bytes = static_cast<std::uint8_t*>(out);
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bytes + y * scale_y * pitch);
    const std::uint8_t* source = pixels.data() + y * kScreenWidth;
    std::uint32_t* texel = row;
    for (int x = 0; x < kScreenWidth; ++x) {
      texel = std::fill_n(texel, scale_x, argb[source[x]]);
    }
    for (int copy = 1; copy < scale_y; ++copy) {
      std::memcpy(bytes + (y * scale_y + copy) * pitch, row,
                  sizeof(std::uint32_t) * kScreenWidth * scale_x);
    }
  }
}

}  // namespace yule
