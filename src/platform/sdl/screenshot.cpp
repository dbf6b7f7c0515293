#include "platform/sdl/screenshot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/front_end.h"
#include "render/indexed_png.h"

namespace yule {

std::optional<std::filesystem::path> NextScreenshotPath(
    const std::filesystem::path& dir) {
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "yule-%03d.png", n);
    std::filesystem::path path = dir / name;
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() ==
        std::filesystem::file_type::not_found) {
      return path;
    }
  }
  return std::nullopt;
}

bool SaveScreenshot(const std::filesystem::path& path, const Page& pixels,
                    const PaletteTable& dac, std::string* error) {
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(kScreenshotWidth) *
                                   kScreenshotHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* row = scaled.data() + static_cast<std::size_t>(y) *
                                            kScreenshotScaleY *
                                            kScreenshotWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint8_t index = pixels[y * kScreenWidth + x];
      for (int i = 0; i < kScreenshotScaleX; ++i) {
        row[x * kScreenshotScaleX + i] = index;
      }
    }
    for (int r = 1; r < kScreenshotScaleY; ++r) {
      std::copy(row, row + kScreenshotWidth, row + r * kScreenshotWidth);
    }
  }
  std::array<std::uint8_t, 768> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = ExpandComponent(dac[i]);
  }
  return WriteIndexedPng(path, kScreenshotWidth, kScreenshotHeight, scaled,
                         palette, error);
}

}  // namespace yule
