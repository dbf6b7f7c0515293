#ifndef YULE_DISPLAY_PICTURES_H_
#define YULE_DISPLAY_PICTURES_H_

#include <cstdint>
#include <string_view>

#include "display/palette_unit.h"
#include "display/screen.h"
#include "platform/heap.h"
#include "platform/platform.h"

namespace yule {

// The full-screen picture files and the zoom that shows PictureBuffer.
class Pictures {
 public:
  Pictures(Platform& platform, Screen& screen, PaletteUnit& palette);

  void LoadPicture(std::string_view file_name);
  // PictureBuffer becomes a copy of what the screen shows.
  void CaptureScreen();
  void ZoomIn(std::int16_t x, std::int16_t y, std::int16_t size,
              std::uint8_t steps, std::uint8_t delay);
  void ZoomFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                 std::int16_t y2);

  bool has_picture() const { return static_cast<bool>(picture_); }
  Page* PictureBuffer() { return picture_.get(); }

 private:
  Platform& platform_;
  Screen& screen_;
  PaletteUnit& palette_;
  Block picture_;
};

}  // namespace yule

#endif  // YULE_DISPLAY_PICTURES_H_
