#ifndef YULE_SCENES3D_QUAD_FILL_H_
#define YULE_SCENES3D_QUAD_FILL_H_

#include <cstdint>

#include "display/screen.h"

namespace yule {

// Scanline fill of the quad with corners 1 to 4 in order, right and bottom
// edges included. Rows are kept to the page and each row to columns 0..319.
void FillQuad(Screen& screen, std::uint16_t x1, std::uint16_t y1,
              std::uint16_t x2, std::uint16_t y2, std::uint16_t x3,
              std::uint16_t y3, std::uint16_t x4, std::uint16_t y4,
              std::uint8_t colour);

// The quad filled with colour 0 and crossed by a lines x lines grid in
// `colour`, each grid line drawn with DrawLine.
void HatchQuad(Screen& screen, std::int16_t x1, std::int16_t y1,
               std::int16_t x2, std::int16_t y2, std::int16_t x3,
               std::int16_t y3, std::int16_t x4, std::int16_t y4,
               std::uint8_t colour, std::int16_t lines);

}  // namespace yule

#endif  // YULE_SCENES3D_QUAD_FILL_H_
