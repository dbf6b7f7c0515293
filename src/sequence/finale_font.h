#ifndef YULE_SEQUENCE_FINALE_FONT_H_
#define YULE_SEQUENCE_FINALE_FONT_H_

#include "platform/platform.h"

namespace yule {

// The closing text's own text-mode font: FINALE.FNT, when the show's folder
// holds it, is a character table of exactly 4096 bytes (256 glyphs of 16
// rows, one byte a row, bit 7 leftmost), so the closing text can be in any
// alphabet its glyphs draw.
inline constexpr char kFinaleFontFile[] = "FINALE.FNT";

// Loads FINALE.FNT into the card. Without the file the ROM table stays; a
// file that cannot be read ends the program with its error number, and one
// of another size with run-time error 100.
void LoadFinaleFont(Platform& platform);

}  // namespace yule

#endif  // YULE_SEQUENCE_FINALE_FONT_H_
