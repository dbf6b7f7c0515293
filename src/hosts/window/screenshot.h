#ifndef YULE_HOSTS_WINDOW_SCREENSHOT_H_
#define YULE_HOSTS_WINDOW_SCREENSHOT_H_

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

// Writes the picture as an 8-bit indexed PNG with the DAC's colours, as
// the first yule-NNN.png (from 000) that does not exist in `dir`. The name
// is taken with O_EXCL, so nothing that exists is ever replaced, not even a
// file that appears meanwhile. The path written; none, with why in *error,
// on failure (a name that cannot be written, all thousand taken).
std::optional<std::filesystem::path> SaveNextScreenshot(
    const std::filesystem::path& dir, const Page& pixels,
    const PaletteTable& dac, std::string* error);

// The same for the text screen as it is, 720x400, indexed with the text
// mode's colours.
std::optional<std::filesystem::path> SaveNextTextScreenshot(
    const std::filesystem::path& dir, const TextPicture& pixels,
    const TextPalette& palette, std::string* error);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SCREENSHOT_H_
