#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <system_error>

#include "frame/indexed_png.h"
#include "frame/text_image.h"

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
  return WritePagePng(path, pixels, dac, kScreenshotScaleX, kScreenshotScaleY,
                      error);
}

bool SaveTextScreenshot(const std::filesystem::path& path,
                        const TextPicture& pixels, const TextPalette& palette,
                        std::string* error) {
  return WriteIndexedPng(path, kTextScreenWidth, kTextScreenHeight, pixels,
                         ExpandTextPalette(palette), error);
}

}  // namespace yule
