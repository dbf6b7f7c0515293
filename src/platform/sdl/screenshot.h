#ifndef YULE_PLATFORM_SDL_SCREENSHOT_H_
#define YULE_PLATFORM_SDL_SCREENSHOT_H_

#include <filesystem>
#include <optional>
#include <string>

#include "platform/types.h"

namespace yule {

// Screenshots keep the 4:3 shape without loss: every pixel becomes a block
// of 5 x 6, so 320x200 becomes 1600x1200.
inline constexpr int kScreenshotScaleX = 5;
inline constexpr int kScreenshotScaleY = 6;
inline constexpr int kScreenshotWidth = kScreenWidth * kScreenshotScaleX;
inline constexpr int kScreenshotHeight = kScreenHeight * kScreenshotScaleY;

// The first yule-NNN.png (from 000) that does not exist in `dir`; none when
// all thousand are taken.
std::optional<std::filesystem::path> NextScreenshotPath(
    const std::filesystem::path& dir);

// Writes the picture as an 8-bit indexed PNG with the DAC's colours.
bool SaveScreenshot(const std::filesystem::path& path, const Page& pixels,
                    const PaletteTable& dac, std::string* error);

// The text screen as it is, 720x400, indexed with the text mode's colours.
bool SaveTextScreenshot(const std::filesystem::path& path,
                        const TextPicture& pixels, const TextPalette& palette,
                        std::string* error);

}  // namespace yule

#endif  // YULE_PLATFORM_SDL_SCREENSHOT_H_
