/*
 * Converts the palette into 32-bit pixels of the given format, then leaves drawing the changed
 * part to the look.
 */
#include "frame/look.h"

namespace yule {

PixelRect DrawPicture(Look& look, const IndexedPicture& picture,
                      std::span<const std::uint8_t> palette, PixelFormat format,
                      const PixelRect& change, const PixelTarget& target) {
  return look.Draw(picture, PaletteToPixels(palette, format), change, target);
}

}  // namespace yule
