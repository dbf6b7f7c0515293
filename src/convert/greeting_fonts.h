#ifndef YULE_CONVERT_GREETING_FONTS_H_
#define YULE_CONVERT_GREETING_FONTS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/convert_error.h"
#include "convert/font_converter.h"

namespace yule::convert {

// A text a greeting gives, read once: its bytes and its file's name.
struct GivenText {
  std::vector<std::uint8_t> bytes;
  std::string name;
};

// What the greeting's fonts are made of.
struct FontSources {
  std::optional<std::filesystem::path> font;  // --font
  FontOptions font_options;
  // The folder the greeting goes to, and the show's own files' folder.
  std::filesystem::path folder;
  std::filesystem::path own_data;
  bool allow_missing = false;
};

// The cells a greeting's texts are written in, and the font file to write
// for them (empty when the font stays as it is).
struct PlannedFont {
  CellMap cells;
  std::vector<std::uint8_t> file;
};

// The characters of the letter and the titles, as they are written.
std::u32string LetterCharacters(const std::optional<GivenText>& letter,
                                const std::optional<GivenText>& titles);

// The font the letter and the titles are drawn with, when they use
// characters code page 437 lacks: --font's, or else the folder's own
// medieval.fnt or the show's, with those characters drawn into free cells
// (the cells a kept LETTER.TXT or TITLES.TXT uses are not free). The
// glyphs are the font's, our Christmas emoji, or, without --font, the
// letters composed in the show's style. Throws ConvertError(kExitDataErr)
// as PlanTextCells does, and for characters --font lacks unless
// `allow_missing`, when they are written as their nearest.
PlannedFont PlanLetterFont(const std::optional<GivenText>& letter,
                           const std::optional<GivenText>& titles,
                           const FontSources& sources, Report& report);

// FINALE.FNT, the closing text screen's font, when the closing text uses
// characters code page 437 lacks: the ROM font with those characters in
// free cells, drawn by the console fonts (console_fonts.h), else --font,
// or our Christmas emoji. Without such characters none; or the ROM font
// itself where the folder has a FINALE.FNT, whose cells would otherwise
// draw an earlier text's characters. Throws ConvertError(kExitDataErr) as
// PlanTextCells does, and for characters no font has unless
// `allow_missing`, when they are written as their nearest.
PlannedFont PlanFinaleFont(const std::optional<GivenText>& finale,
                           const FontSources& sources, Report& report);

}  // namespace yule::convert

#endif  // YULE_CONVERT_GREETING_FONTS_H_
