#include "frame/text_image.h"

#include <vector>

namespace yule {

bool ScaleTextPicture(const TextPicture& pixels, OutputSize size,
                      std::span<std::uint8_t> out) {
  const int width = size.width();
  const int height = size.height();
  if (width < 1 || out.size() != static_cast<std::size_t>(width) * height) {
    return false;
  }
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[x] = x * kTextScreenWidth / width;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        pixels.data() + y * kTextScreenHeight / height * kTextScreenWidth;
    std::uint8_t* dest = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) dest[x] = row[columns[x]];
  }
  return true;
}

}  // namespace yule
