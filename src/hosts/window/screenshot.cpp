#include "hosts/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "frame/frame_image.h"
#include "png/indexed_png.h"

namespace yule {
namespace {

// Writes a picture into an open file; false with why in *error.
using PictureWriter = std::function<bool(std::FILE*, std::string*)>;

// Writes the picture into the file just made at `path`, and removes it
// again when that fails.
bool WriteInto(int fd, const std::filesystem::path& path,
               const PictureWriter& write, std::string* error) {
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    close(fd);
  } else {
    bool written = write(file, error);
    if (std::fclose(file) != 0 && written) {
      *error = std::strerror(errno);
      written = false;
    }
    if (written) return true;
  }
  unlink(path.c_str());
  return false;
}

// The first free yule-NNN.png in `dir`, written by `write`.
std::optional<std::filesystem::path> SaveNext(const std::filesystem::path& dir,
                                              const PictureWriter& write,
                                              std::string* error) {
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "yule-%03d.png", n);
    const std::filesystem::path path = dir / name;
    // Taken only if nothing has the name, a link to nowhere included, at
    // the moment it is made.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    std::string why;
    if (fd >= 0 && WriteInto(fd, path, write, &why)) return path;
    *error = path.string() + ": " + (fd < 0 ? std::strerror(errno) : why);
    return std::nullopt;
  }
  *error = "no free yule-NNN.png name";
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> SaveNextScreenshot(
    const std::filesystem::path& dir, const Page& pixels,
    const PaletteTable& dac, std::string* error) {
  return SaveNext(
      dir,
      [&](std::FILE* file, std::string* why) {
        return WritePagePngTo(file, pixels, dac, kScreenshotScaleX,
                              kScreenshotScaleY, why);
      },
      error);
}

std::optional<std::filesystem::path> SaveNextTextScreenshot(
    const std::filesystem::path& dir, const TextPicture& pixels,
    const TextPalette& palette, std::string* error) {
  return SaveNext(
      dir,
      [&](std::FILE* file, std::string* why) {
        return WriteIndexedPngTo(file, kTextScreenWidth, kTextScreenHeight,
                                 pixels, ExpandPalette(palette), why);
      },
      error);
}

}  // namespace yule
