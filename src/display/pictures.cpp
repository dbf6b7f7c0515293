#include "display/pictures.h"

namespace yule {

Pictures::Pictures(Platform& platform, Screen& screen, PaletteUnit& palette)
    : platform_(platform), screen_(screen), palette_(palette) {}

void Pictures::LoadPicture(std::string_view file_name) { (void)file_name; }

void Pictures::CaptureScreen() {}

void Pictures::ZoomIn(std::int16_t x, std::int16_t y, std::int16_t size,
                      std::uint8_t steps, std::uint8_t delay) {
  (void)x;
  (void)y;
  (void)size;
  (void)steps;
  (void)delay;
  picture_.reset();
}

void Pictures::ZoomFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
}

}  // namespace yule
