#ifndef YULE_CONVERT_FONT_CONVERTER_H_
#define YULE_CONVERT_FONT_CONVERTER_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/convert_error.h"
#include "convert/font_look.h"
#include "convert/glyph_table.h"

namespace yule::convert {

struct FontOptions {
  int pixel_size = 0;  // 0: chosen by `look`
  // Cells that draw a character of their own instead of code page 437's.
  CellMap cells;
  // An outline font's: quarter pixels of stroke added, 0 to 4 (automatic
  // when none is given and no pixel size); and, at a pixel size given,
  // its letters narrowed so that the widest used fits 8 pixels.
  std::optional<int> weight;
  bool squeeze = false;
  // The characters the texts use, which an automatic size cuts none of;
  // empty for printable ASCII and code page 437's letters.
  std::u32string used;
  // The look an automatic size, width and weight come nearest (the show's
  // font's); without an x-height, the largest size at which the used
  // characters fit.
  FontLook look;
};

// A font's glyphs, and the characters given cells that it has none for
// (their cells blank).
struct ConvertedFont {
  GlyphTable glyphs{};
  std::set<char32_t> lacking;
};

// The 256 glyphs of code page 437 from a TrueType, OpenType, BDF or PCF
// font (through FreeType) or a PSF console font, any of them gzip'd or not.
// An outline font is hinted for monochrome at its pixel size (FitOutline);
// the glyphs it cuts are named in one warning, the used ones first; a bitmap
// font keeps its own cell, and a BDF or PCF one its charset. A character the
// font lacks keeps the built-in table's glyph, and so do the shades, box
// drawing and blocks of an outline font, which would not fill the cell.
// A cell planned for another character (FontOptions::cells) gets the
// font's glyph for it, or stays blank.
class FontConverter {
 public:
  explicit FontConverter(FontOptions options) : options_(options) {}

  // Throws ConvertError(kExitDataErr) for a file that is no font, a font
  // without any glyph for code page 437, or a BDF or PCF font in a charset
  // that has no mapping to Unicode; ConvertError(kExitUsage) for a pixel
  // size, weight or squeeze given for a bitmap font.
  GlyphTable Convert(const std::filesystem::path& source, Report& report) const;
  // The same for the bytes of a font file; `name` is what the messages call
  // it.
  GlyphTable ConvertBytes(const std::vector<std::uint8_t>& bytes,
                          const std::string& name, Report& report) const;
  // The same, with the characters of `cells` the font lacks.
  ConvertedFont ConvertFont(const std::filesystem::path& source,
                            Report& report) const;
  ConvertedFont ConvertFontBytes(const std::vector<std::uint8_t>& bytes,
                                 const std::string& name, Report& report) const;

 private:
  ConvertedFont ConvertUnpacked(const std::vector<std::uint8_t>& bytes,
                                const std::string& name, Report& report) const;

  FontOptions options_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_FONT_CONVERTER_H_
