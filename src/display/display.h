#ifndef YULE_DISPLAY_DISPLAY_H_
#define YULE_DISPLAY_DISPLAY_H_

#include "display/font.h"
#include "display/palette_unit.h"
#include "display/pictures.h"
#include "display/screen.h"
#include "platform/platform.h"

namespace yule {

// The display modules that every scene draws through, and the machine.
struct Display {
  Platform& platform;
  Screen& screen;
  PaletteUnit& palette;
  Font& font;
  Pictures& pictures;
};

}  // namespace yule

#endif  // YULE_DISPLAY_DISPLAY_H_
