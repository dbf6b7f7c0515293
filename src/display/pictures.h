#ifndef YULE_DISPLAY_PICTURES_H_
#define YULE_DISPLAY_PICTURES_H_

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "display/palette_unit.h"
#include "display/screen.h"
#include "platform/heap.h"
#include "platform/platform.h"

namespace yule {

// The full-screen picture files and the zoom that shows PictureBuffer.
class Pictures {
 public:
  // The source rectangle of one zoom frame, corners included.
  struct ZoomRect {
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
    bool operator==(const ZoomRect&) const = default;
  };
  using ZoomFrameObserver = std::function<void(const ZoomRect&)>;

  Pictures(Platform& platform, Screen& screen, PaletteUnit& palette);

  // A file of 768 palette bytes and 64000 pixels: the palette goes to the
  // display (entry 255 forced to white), the pixels into PictureBuffer.
  void LoadPicture(std::string_view file_name);
  // PictureBuffer becomes a copy of what the screen shows.
  void CaptureScreen();
  // Zooms from the whole picture towards the size-wide rectangle at (x, y),
  // straight onto the screen, then frees PictureBuffer. Stops before a frame
  // when a key is waiting, leaving the key unread.
  void ZoomIn(std::int16_t x, std::int16_t y, std::int16_t size,
              std::uint8_t steps, std::uint8_t delay);
  // The source rectangle scaled onto screen columns 0 to 318, all rows.
  void ZoomFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                 std::int16_t y2);

  bool has_picture() const { return static_cast<bool>(picture_); }
  Page* PictureBuffer() { return picture_.get(); }

  // Told of every zoom frame as it is drawn (renders and tests).
  void set_zoom_frame_observer(ZoomFrameObserver observer) {
    zoom_frame_observer_ = std::move(observer);
  }

 private:
  Platform& platform_;
  Screen& screen_;
  PaletteUnit& palette_;
  Block picture_;
  ZoomFrameObserver zoom_frame_observer_;
};

}  // namespace yule

#endif  // YULE_DISPLAY_PICTURES_H_
