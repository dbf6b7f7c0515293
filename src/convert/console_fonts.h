#ifndef YULE_CONVERT_CONSOLE_FONTS_H_
#define YULE_CONVERT_CONSOLE_FONTS_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/glyph_table.h"

namespace yule::convert {

// Where Debian's console-setup-linux puts the Linux console fonts.
inline constexpr char kConsoleFontFolder[] = "/usr/share/consolefonts";

// Glyphs for characters code page 437 lacks, and the console fonts (their
// names, as "Uni2-Fixed16") they came from.
struct ConsoleGlyphs {
  std::map<char32_t, Glyph> glyphs;
  std::vector<std::string> fonts;
  std::set<char32_t> missing;  // those no font has, when allowed
};

// Each of `needed` from the first 8x16 console font in `folder` that has
// it, the fonts drawn like the ROM font first. Throws
// ConvertError(kExitDataErr) starting with `name` (the text that needs
// them) for characters no font there has, unless `allow_missing`; one
// naming the font for a font there that is damaged (kExitDataErr) or
// cannot be read (kExitNoInput).
ConsoleGlyphs FindConsoleGlyphs(
    const std::set<char32_t>& needed, const std::string& name,
    const std::filesystem::path& folder = kConsoleFontFolder,
    bool allow_missing = false);

// FINALE.FNT: the ROM font's 4096 bytes, each cell of `cells` holding its
// character's glyph from `glyphs`, which has every one of them.
std::vector<std::uint8_t> FinaleFontBytes(
    const CellMap& cells, const std::map<char32_t, Glyph>& glyphs);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CONSOLE_FONTS_H_
