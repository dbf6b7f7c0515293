/*
 * Chooses how to draw an outline font so that its glyphs fit a cell 8 pixels wide and 16 high, by
 * rendering trial drawings with FreeType and measuring their ink. FitOutline keeps a size it is
 * given; otherwise it searches sizes, weights and widths for the nearest look, then falls back to
 * the largest size that fits. A measurement sets the face's size through ApplyDrawing, then
 * renders glyph by glyph through RenderOutline, which adds the weight. The face is shared by all
 * trials and keeps the last size set, so a drawing must be applied again before glyphs are
 * rendered with it.
 */
#include "convert/outline_fit.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/cp437.h"

namespace yule::convert {
namespace {

constexpr int kSmallestSize = 5;
constexpr int kLargestSize = 40;
// The x-height may miss the look's by a row either way.
constexpr int kXHeightSlack = 1;
// A quarter pixel of stroke, in FreeType's 26.6 units.
constexpr FT_Pos kWeightStep = 16;

// The extent of the used characters' ink, and the look of the small
// letters, at one drawing.
struct Measure {
  // The limits start inside out, so the first rendered glyph replaces both, and Drawn() stays
  // false while none has rendered.
  int top = -1000;
  int bottom = 1000;
  int widest = 0;
  int x_height = 0;
  double ink = 0;

  bool Drawn() const { return top >= bottom; }
  int Height() const { return top - bottom; }
  bool Fits() const { return Drawn() && widest <= 8 && Height() <= 16; }
};

int InkOf(const FT_Bitmap& bitmap) {
  int ink = 0;
  for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
      ink += BitmapInk(bitmap, x, y) ? 1 : 0;
  }
  return ink;
}

// The used characters' extent at `drawing`; `used` as MeasuredCharacters gives.
Measure MeasureDrawing(FT_Face face, const OutlineDrawing& drawing,
                       const std::u32string& used) {
  Measure m;
  // A size the face refuses gives a measure with widest 0: it passes a bare width test, but not
  // Fits(), which also asks for Drawn().
  if (Checked(ApplyDrawing(face, drawing)) != 0) return m;
  for (const char32_t c : used) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // A character the font lacks or cannot render is left out of the extent and does not fail the
    // drawing.
    if (index == 0 || RenderOutline(face, index, drawing) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    m.widest = std::max(m.widest, static_cast<int>(slot->bitmap.width));
    m.top = std::max(m.top, slot->bitmap_top);
    m.bottom = std::min(m.bottom,
                        slot->bitmap_top - static_cast<int>(slot->bitmap.rows));
  }
  int ink = 0;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || RenderOutline(face, index, drawing) != 0) continue;
    ink += InkOf(face->glyph->bitmap);
    if (c == U'x') m.x_height = static_cast<int>(face->glyph->bitmap.rows);
  }
  // The divisor stays 26 even when letters were skipped, so each missing letter lowers the average
  // as if it had no ink.
  m.ink = ink / 26.0;
  return m;
}

// The widest width, down to half, at which every used character is at
// most 8 pixels wide; none when even half is too wide.
std::optional<int> FittingWidth(FT_Face face, OutlineDrawing drawing,
                                const std::u32string& used) {
  drawing.width = OutlineDrawing::kFullWidth;
  const int widest = MeasureDrawing(face, drawing, used).widest;
  if (widest <= 8) return drawing.width;
  // Hinting rounds widths, so start a little wider than the proportion.
  drawing.width = std::min(OutlineDrawing::kFullWidth - 1,
                           OutlineDrawing::kFullWidth * 8 / widest + 1);
  // With a widest glyph of 12 pixels the search starts at 32 * 8 / 12 + 1 = 22 and goes down to
  // 16. With 20 pixels it would start at 13, already below half, so there is no width.
  for (; drawing.width >= OutlineDrawing::kFullWidth / 2; --drawing.width)
    if (MeasureDrawing(face, drawing, used).widest <= 8) return drawing.width;
  return std::nullopt;
}

// Relative error in ink plus a quarter for each row of x-height: ink 12 against 10 and one row off
// give 0.2 + 0.25 = 0.45. The floor of 1 keeps a look without ink from dividing by zero.
double Distance(const Measure& m, const FontLook& look) {
  return std::abs(m.ink - look.ink) / std::max(look.ink, 1.0) +
         0.25 * std::abs(m.x_height - look.x_height);
}

// The automatic drawing, or none when no size comes near the look.
std::optional<OutlineDrawing> NearestLook(FT_Face face,
                                          const FitRequest& request,
                                          const std::u32string& used) {
  std::optional<OutlineDrawing> best;
  double best_distance = 0;
  // A given weight makes both ends of the range equal, so only that one is tried.
  const int first_weight = request.weight.value_or(0);
  const int last_weight = request.weight.value_or(kMaxFontWeight);
  for (int size = kSmallestSize; size <= kLargestSize; ++size) {
    const Measure base = MeasureDrawing(face, {size}, used);
    if (!base.Drawn()) continue;
    // Sizes rise, so the first one too tall ends the search, while one still too small is only
    // passed over. Measuring without weight is enough here, since the weight thickens strokes
    // sideways only.
    if (base.Height() > 16 ||
        base.x_height > request.look.x_height + kXHeightSlack)
      break;
    if (base.x_height < request.look.x_height - kXHeightSlack) continue;
    for (int weight = first_weight; weight <= last_weight; ++weight) {
      OutlineDrawing drawing{size, OutlineDrawing::kFullWidth, weight};
      const std::optional<int> width = FittingWidth(face, drawing, used);
      if (!width) continue;
      drawing.width = *width;
      const Measure m = MeasureDrawing(face, drawing, used);
      // Hinting at the narrower width can change the shapes, so the cell and the x-height are
      // tested again on the final drawing.
      if (!m.Fits() ||
          std::abs(m.x_height - request.look.x_height) > kXHeightSlack)
        continue;
      const double distance = Distance(m, request.look);
      // On a tie the earlier drawing stays: the smaller size, then the lighter weight.
      if (!best || distance < best_distance) {
        best = drawing;
        best_distance = distance;
      }
    }
  }
  return best;
}

}  // namespace

std::u32string MeasuredCharacters(const std::u32string& used) {
  if (!used.empty()) return used;
  std::u32string characters;
  for (char32_t c = 0x21; c < 0x7F; ++c) characters += c;
  // Code page 437's letters: Ç to Ü, and á to Ñ.
  for (int code = 0x80; code <= 0xA5; ++code)
    if (code <= 0x9A || code >= 0xA0)
      characters +=
          static_cast<char32_t>(Cp437Glyph(static_cast<std::uint8_t>(code)));
  return characters;
}

FT_Error Checked(FT_Error error) {
  // Other errors go back to the caller, which can skip the glyph or size.
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
}

bool BitmapInk(const FT_Bitmap& bitmap, int x, int y) {
  // With a negative pitch the buffer starts at the bottom row: of 16 rows, y = 0 is stored row 15.
  // Nothing checks x and y, so callers must stay within the bitmap.
  const long row_index = bitmap.pitch >= 0 ? y : bitmap.rows - 1L - y;
  const unsigned char* row =
      bitmap.buffer + row_index * std::labs(static_cast<long>(bitmap.pitch));
  // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is mask 0x20 of byte 1.
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    return row[x / 8] & (0x80 >> (x % 8));
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;
  return false;
}

FT_Error ApplyDrawing(FT_Face face, const OutlineDrawing& drawing) {
  // In 26.6 points at 72 dots an inch: pixels. The width is narrowed
  // before hinting, which then fits the narrower stems to the pixels.
  const FT_F26Dot6 height = 64 * drawing.size;
  return FT_Set_Char_Size(face,
                          height * drawing.width / OutlineDrawing::kFullWidth,
                          height, 72, 72);
}

FT_Error RenderOutline(FT_Face face, FT_UInt index,
                       const OutlineDrawing& drawing) {
  if (const FT_Error error =
          Checked(FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)))
    return error;
  const FT_GlyphSlot slot = face->glyph;
  // The weight must go on between loading and rendering, while the slot still holds an outline.
  // Each load starts from a fresh outline, so weights do not add up. Weight 2 is 32 units, half a
  // pixel.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && drawing.weight > 0)
    FT_Outline_EmboldenXY(&slot->outline, kWeightStep * drawing.weight, 0);
  return Checked(FT_Render_Glyph(slot, FT_RENDER_MODE_MONO));
}

OutlineDrawing FitOutline(FT_Face face, const FitRequest& request) {
  const std::u32string used = MeasuredCharacters(request.used);
  const int weight = request.weight.value_or(0);
  if (request.size > 0) {
    OutlineDrawing drawing{request.size, OutlineDrawing::kFullWidth, weight};
    // When no width fits, the drawing stays at half width and some glyphs remain wider than 8
    // pixels.
    if (request.squeeze)
      drawing.width = FittingWidth(face, drawing, used)
                          .value_or(OutlineDrawing::kFullWidth / 2);
    return drawing;
  }
  if (const auto nearest = NearestLook(face, request, used)) return *nearest;
  // The smallest size is not measured: it is the answer when nothing larger fits.
  for (int size = kLargestSize; size > kSmallestSize; --size) {
    const OutlineDrawing drawing{size, OutlineDrawing::kFullWidth, weight};
    if (MeasureDrawing(face, drawing, used).Fits()) return drawing;
  }
  return {kSmallestSize, OutlineDrawing::kFullWidth, weight};
}

int BaselineRow(FT_Face face, const OutlineDrawing& drawing,
                const std::u32string& used) {
  const Measure m = MeasureDrawing(face, drawing, MeasuredCharacters(used));
  if (!m.Drawn()) return 0;
  // A top of 11 and a bottom of -3 make 14 rows, so one spare row goes above and the baseline is
  // row 12. Ink taller than 16 rows starts at row 0.
  return m.top + std::max(0, (16 - m.Height()) / 2);
}

std::string Describe(const OutlineDrawing& drawing) {
  std::string text = std::to_string(drawing.size) + " pixels";
  // The percentage rounds down: width 22 of 32 reads as 68.
  if (drawing.width != OutlineDrawing::kFullWidth)
    text += ", " +
            std::to_string(100 * drawing.width / OutlineDrawing::kFullWidth) +
            " % wide";
  if (drawing.weight > 0) text += ", weight " + std::to_string(drawing.weight);
  return text;
}

}  // namespace yule::convert
