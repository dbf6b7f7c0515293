#ifndef YULE_CONVERT_OUTLINE_FIT_H_
#define YULE_CONVERT_OUTLINE_FIT_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>

#include "convert/font_look.h"

namespace yule::convert {

// How an outline font is drawn: its pixel size, its width in 32nds of its
// own (FT_Set_Transform), and its weight in quarter pixels of stroke
// (FT_Outline_Embolden).
struct OutlineDrawing {
  static constexpr int kFullWidth = 32;
  int size = 0;
  int width = kFullWidth;
  int weight = 0;
};

// What the drawing is to honour: a size, weight or squeeze given, the
// characters the texts use (MeasuredCharacters), and the look to
// come near.
struct FitRequest {
  int size = 0;
  std::optional<int> weight;
  bool squeeze = false;
  std::u32string used;
  FontLook look;
};

// The characters a drawing keeps whole: the texts' (`used`), or without
// texts printable ASCII and code page 437's letters.
std::u32string MeasuredCharacters(const std::u32string& used);

// FreeType's result, but running out of memory is no fault of the font:
// it ends the conversion as it would anywhere else.
FT_Error Checked(FT_Error error);

// Whether a rendered glyph has ink at (x, y); its rows go down from its
// buffer, or up for a negative pitch.
bool BitmapInk(const FT_Bitmap& bitmap, int x, int y);

// Sets the face to draw at `drawing`: its size and its width.
FT_Error ApplyDrawing(FT_Face face, const OutlineDrawing& drawing);

// Loads and renders the glyph for monochrome as `drawing` has it (applied
// to the face already).
FT_Error RenderOutline(FT_Face face, FT_UInt index,
                       const OutlineDrawing& drawing);

// The drawing of a size given: at full width, or with `squeeze` the
// widest that lets every used character fit 8 pixels; weight as given.
// Without a size: the size, width and weight whose small letters' x-height
// and ink come nearest `look` with every used character in the cell;
// failing that, the largest size at full width at which they all fit.
OutlineDrawing FitOutline(FT_Face face, const FitRequest& request);

// The cell row of the baseline: the used characters centred in 16 rows.
// Leaves the face drawing as `drawing` has it.
int BaselineRow(FT_Face face, const OutlineDrawing& drawing,
                const std::u32string& used);

// "12 pixels, 75 % wide, weight 2"
std::string Describe(const OutlineDrawing& drawing);

}  // namespace yule::convert

#endif  // YULE_CONVERT_OUTLINE_FIT_H_
