#ifndef YULE_CONVERT_GLYPH_ACCENTS_H_
#define YULE_CONVERT_GLYPH_ACCENTS_H_

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/glyph_table.h"

namespace yule::convert {

// The letter viewer sets its lines 12 rows apart, so the top rows of a
// line's cells lie under the bottom rows of the line above; the lowest
// ink of the table's letters and digits says how many rows it covers.
// An accented capital (code page 437's Ç Ä Å É Ö Ü Ñ, and any a cell is
// planned for, by `characters`) whose ink reaches
// those rows is squashed, as capital accents are: its top moves to one
// blank row below them, and rows of the mark and of the letter body merge,
// pair by pair, the most alike first, until they fit above the body's
// lowest row (its base letter's). What hangs below the body stays. A
// capital is measured against its base letter only when both come from
// the font, or both do not (`from_font`). Returns the characters
// squashed.
std::u32string SquashAccentedCapitals(GlyphTable& glyphs,
                                      const CellCharacters& characters,
                                      const std::bitset<256>& from_font);

// Merges neighbouring rows (ink of both), the most alike first, until
// `rows` has no more than `room` of them (one at least).
void MergeRowsToFit(std::vector<std::uint8_t>& rows, std::size_t room);

}  // namespace yule::convert

#endif  // YULE_CONVERT_GLYPH_ACCENTS_H_
