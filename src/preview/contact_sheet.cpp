/*
 * Paints one RGB image from the pictures a PanelCapture holds. PlacePanels works out the
 * rectangles from fixed sizes alone, so the layout is the same whichever moments came.
 * MakeContactSheet sizes the sheet from those rectangles, then takes the moments by index, drawing
 * the label first and then the pixels where a picture was captured. Both drawing functions go
 * through PutPixel, which checks no bounds, so the layout must keep panels and labels inside the
 * sheet.
 */
#include "preview/contact_sheet.h"

#include <algorithm>
#include <string_view>

#include "frame/frame_image.h"
#include "platform/rom_font_table.h"

namespace yule {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 8;
constexpr int kLabelHeight = 20;  // a 16-row glyph and its spacing
constexpr int kGlyphRows = 16;
constexpr int kRowWidth = 3 * kScreenWidth + 2 * kGap;
constexpr std::uint8_t kLabelLevel = 0xFF;

struct Size {
  int width;
  int height;
};

Size PanelSize(Moment moment) {
  return moment == Moment::kText ? Size{kTextScreenWidth, kTextScreenHeight}
                                 : Size{kScreenWidth, kScreenHeight};
}

void PutPixel(SheetImage& sheet, int x, int y, const std::uint8_t* rgb) {
  // The row offset is widened before the multiplication, and the factor 3 comes last because x
  // counts pixels, not bytes.
  std::copy_n(rgb, 3,
              sheet.rgb.begin() +
                  (static_cast<std::ptrdiff_t>(y) * sheet.width + x) * 3);
}

// Palette indices through their palette's 8-bit levels.
template <std::size_t Pixels, std::size_t Levels>
void DrawIndexed(SheetImage& sheet, const PanelPlace& place,
                 const std::array<std::uint8_t, Pixels>& pixels,
                 const std::array<std::uint8_t, Levels>& components) {
  // Expanded once for the panel, so that each pixel is only a lookup.
  const std::array<std::uint8_t, Levels> levels = ExpandPalette(components);
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      const std::uint8_t index =
          pixels[static_cast<std::size_t>(y) * place.width + x];
      // Three levels make a colour. The remainder keeps the start inside the table: with 48
      // levels, index 17 gives 51 % 48 = 3, which is colour 1 again.
      PutPixel(sheet, place.left + x, place.top + y,
               &levels[(index * 3) % Levels]);
    }
  }
}

// The label's characters, code page 437 as the ROM has them, 8 pixels
// apart, clipped to the panel's width.
void DrawLabel(SheetImage& sheet, const PanelPlace& place,
               std::string_view label) {
  constexpr std::uint8_t kWhite[3] = {kLabelLevel, kLabelLevel, kLabelLevel};
  // The glyph takes 16 of the 20 rows, which leaves 4 blank rows above the pixels.
  const int top = place.top - kLabelHeight;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const int left = place.left + static_cast<int>(i) * 8;
    // Only whole glyphs are drawn. A panel 720 wide takes 90: the last starts at 712 and ends
    // exactly at the edge.
    if (left + 8 > place.left + place.width) return;
    // A plain char may be signed; without the cast, codes from 128 up would index before the
    // table.
    const auto code = static_cast<std::uint8_t>(label[i]);
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::uint8_t bits = kRomFontTable[code * kGlyphRows + row];
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit is the leftmost pixel. Clear bits draw nothing, so the black background
        // shows through.
        if ((bits & (0x80 >> bit)) != 0) {
          PutPixel(sheet, left + bit, top + row, kWhite);
        }
      }
    }
  }
}

}  // namespace

std::vector<PanelPlace> PlacePanels() {
  std::vector<PanelPlace> places;
  int x = 0;
  int top = kMargin;
  int row_height = 0;
  for (int i = 0; i < kMomentCount; ++i) {
    const Size size = PanelSize(static_cast<Moment>(i));
    // The test includes the gap that would come first. A third picture ends exactly at kRowWidth
    // and stays; a fourth wraps. With x at 0 nothing wraps, so a row is never left empty.
    if (x > 0 && x + kGap + size.width > kRowWidth) {
      top += row_height + kGap;
      x = 0;
      row_height = 0;
    }
    if (x > 0) x += kGap;
    places.push_back(
        {kMargin + x, top + kLabelHeight, size.width, size.height});
    x += size.width;
    row_height = std::max(row_height, kLabelHeight + size.height);
  }
  return places;
}

SheetImage MakeContactSheet(const PanelCapture& capture) {
  const std::vector<PanelPlace> places = PlacePanels();
  SheetImage sheet;
  sheet.width = kRowWidth + 2 * kMargin;
  // The height comes from the last panel alone, so no earlier panel may reach lower than it does.
  sheet.height = places.back().top + places.back().height + kMargin;
  sheet.rgb.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, 0);
  for (int i = 0; i < kMomentCount; ++i) {
    const auto moment = static_cast<Moment>(i);
    const PanelPlace& place = places[i];
    DrawLabel(sheet, place, MomentLabel(moment));
    if (moment == Moment::kText) {
      if (capture.text()) {
        DrawIndexed(sheet, place, *capture.text(), capture.text_palette());
      }
    } else if (const std::optional<Picture>& picture =
                   capture.picture(moment)) {
      DrawIndexed(sheet, place, picture->pixels, picture->dac);
    }
  }
  return sheet;
}

}  // namespace yule
