#ifndef YULE_CONVERT_TEXT_CELLS_H_
#define YULE_CONVERT_TEXT_CELLS_H_

#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/glyph_table.h"

namespace yule::convert {

// What the texts drawn by one font ask of it.
struct CellRequest {
  // The texts' characters, as they are written (TextConverter::Characters).
  std::vector<std::u32string> texts;
  // Cells that texts kept as they are use.
  std::bitset<256> taken;
  // A glyph of our own for a character (composed, or a Christmas emoji).
  std::function<std::optional<Glyph>(char32_t)> own_glyph;
  // Whether a font is asked for the rest; without one, a character without
  // a glyph of our own cannot be drawn.
  bool font_given = false;
  // A character that cannot be drawn is written as its nearest instead of
  // stopping the conversion.
  bool allow_missing = false;
  // What the messages call the texts: "the letter and the titles".
  std::string what;
};

// The cells planned, and the glyphs of those we draw; the others' glyphs
// are the font's.
struct TextCells {
  CellMap cells;
  std::map<char32_t, Glyph> own;

  // The planned cells the font is to draw.
  CellMap FontCells() const;
};

// Gives every character of the texts that code page 437 lacks a cell
// (PlanCells), except the emoji we have no glyph for, which the texts
// leave out. Throws ConvertError(kExitDataErr) for characters twice as
// wide as a cell, for characters without a glyph when no font is given
// (naming fonts that have them), and for more characters than cells.
TextCells PlanTextCells(const CellRequest& request);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXT_CELLS_H_
