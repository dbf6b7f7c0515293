#ifndef YULE_FRAME_LOOK_H_
#define YULE_FRAME_LOOK_H_

#include <cstdint>
#include <span>

#include "frame/pixel_colours.h"
#include "platform/pixel_rect.h"
#include "platform/types.h"

namespace yule {

struct PictureSize {
  int width = 0;
  int height = 0;

  bool operator==(const PictureSize&) const = default;
};

// A picture of palette indices, row after row: a page, or the text screen.
struct IndexedPicture {
  const std::uint8_t* pixels = nullptr;
  PictureSize size;
};

inline IndexedPicture PictureOf(const Page& page) {
  return {page.data(), {kScreenWidth, kScreenHeight}};
}
inline IndexedPicture PictureOf(const TextPicture& text) {
  return {text.data(), {kTextScreenWidth, kTextScreenHeight}};
}

// 32-bit pixels to draw into: the top-left one at `pixels`, rows `pitch`
// bytes apart.
struct PixelTarget {
  void* pixels = nullptr;
  int pitch = 0;
  PictureSize size;
};

// How a picture looks enlarged to the size it is shown at: one subclass a
// look, registered in frame/looks.cpp. A look may keep what it works out for
// one pair of sizes until they change.
class Look {
 public:
  virtual ~Look() = default;

  // Draws what depends on the picture's rectangle `change` of the picture
  // fitted to the whole target. Returns the target's rectangle drawn.
  virtual PixelRect Draw(const IndexedPicture& picture,
                         const PixelColours& colours, const PixelRect& change,
                         const PixelTarget& target) = 0;
};

// The one way a host turns a picture into pixels: through its palette (6-bit
// components) in `format`, by `look`, what `change` touches into `target`.
// Returns the target's rectangle drawn.
PixelRect DrawPicture(Look& look, const IndexedPicture& picture,
                      std::span<const std::uint8_t> palette, PixelFormat format,
                      const PixelRect& change, const PixelTarget& target);

// The whole of a picture of `size`, as a change.
inline PixelRect WholePicture(PictureSize size) {
  return {0, 0, size.width, size.height};
}

}  // namespace yule

#endif  // YULE_FRAME_LOOK_H_
