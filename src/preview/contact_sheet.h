#ifndef YULE_PREVIEW_CONTACT_SHEET_H_
#define YULE_PREVIEW_CONTACT_SHEET_H_

#include <cstdint>
#include <vector>

#include "preview/panel_capture.h"

namespace yule {

// RGB pixels, 3 bytes each, row after row.
struct SheetImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Where a panel's pixels and its label lie on the sheet.
struct PanelPlace {
  int left = 0;
  int top = 0;  // of the pixels; the label is above them
  int width = 0;
  int height = 0;
};

// The sheet's layout: the moments in order, left to right in rows as wide
// as three pictures, each pixel for pixel (the text screen 720x400) under
// its label.
std::vector<PanelPlace> PlacePanels();

// The panels that `capture` took, each under its label in the ROM font,
// on black; a moment that never came stays black.
SheetImage MakeContactSheet(const PanelCapture& capture);

}  // namespace yule

#endif  // YULE_PREVIEW_CONTACT_SHEET_H_
