#ifndef YULE_CONVERT_GLYPH_SHEET_H_
#define YULE_CONVERT_GLYPH_SHEET_H_

#include "convert/file_io.h"
#include "convert/glyph_table.h"

namespace yule::convert {

// Writes a PNG of all 256 glyphs in a 16x16 grid (code 16 * row + column),
// three times enlarged, white ink on black between grey grid lines,
// into the staged file. Throws ConvertError(kExitCantCreat) when it cannot
// be written.
void WriteGlyphSheet(const GlyphTable& glyphs, StagedFile& sheet);

}  // namespace yule::convert

#endif  // YULE_CONVERT_GLYPH_SHEET_H_
