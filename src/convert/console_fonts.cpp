#include "convert/console_fonts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "convert/convert_error.h"
#include "convert/file_io.h"
#include "convert/gzip_reader.h"
#include "convert/psf_font.h"
#include "platform/rom_font_table.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// The 8x16 fonts of console-setup-linux, looked in in this order. The
// Fixed ones draw ASCII exactly as the ROM font does, so their glyphs sit
// on its baseline in its weight; each font adds characters the ones
// before it lack.
constexpr std::array<std::string_view, 15> kPreference = {
    "Uni2-Fixed16",  // the Latin, Cyrillic and Greek of Europe
    "Uni3-Fixed16",  // the Cyrillic of Asia
    "Uni1-Fixed16",  // Hebrew and Arabic
    "Vietnamese-Fixed16", "FullGreek-Fixed16", "FullCyrAsia-Fixed16",
    "Armenian-Fixed16",   "Georgian-Fixed16",  "Hebrew-Fixed16",
    "Arabic-Fixed16",     "Thai-Fixed16",      "Lao-Fixed16",
    "Ethiopian-Fixed16",
    "Ethiopian-Goha16",  // the Ethiopic syllables, drawn like the VGA's
    "Unifont-APL8x16",   // APL and mathematics
};

// More than any console font, packed or not.
constexpr std::size_t kMaxFontBytes = std::size_t{1} << 20;
// Characters named in the refusal; the rest are counted.
constexpr std::size_t kListed = 8;

// The font at `path` when it is a PSF font of 8x16 glyphs with a Unicode
// table; none when there is no such file or it is another font.
std::optional<PsfFont> ReadConsoleFont(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::string name = path.string();
  std::vector<std::uint8_t> bytes = ReadInputFile(path, kMaxFontBytes);
  if (IsGzip(bytes)) bytes = Gunzip(bytes, kMaxFontBytes, name);
  std::optional<PsfFont> font = ReadPsf(bytes, name);
  if (!font || font->width != 8 || font->height != 16 || font->glyph_of.empty())
    return std::nullopt;
  return font;
}

// Moves each character of `missing` the font has into `glyphs`; true when
// it had any.
bool TakeGlyphs(const PsfFont& font, std::set<char32_t>& missing,
                std::map<char32_t, Glyph>& glyphs) {
  bool took = false;
  for (auto it = missing.begin(); it != missing.end();) {
    const auto found = font.glyph_of.find(*it);
    if (found == font.glyph_of.end()) {
      ++it;
      continue;
    }
    const std::vector<std::uint8_t>& rows = font.glyphs[found->second];
    Glyph& glyph = glyphs[*it];
    std::copy_n(rows.begin(), glyph.size(), glyph.begin());
    it = missing.erase(it);
    took = true;
  }
  return took;
}

// "ж (U+0436)".
std::string Named(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  return Utf8Of(character) + " (" + code + ")";
}

[[noreturn]] void RefuseMissing(const std::set<char32_t>& missing,
                                const std::string& name,
                                const std::filesystem::path& folder) {
  std::string listed;
  auto it = missing.begin();
  for (std::size_t i = 0; i < kListed && it != missing.end(); ++i, ++it)
    listed += (i == 0 ? "" : ", ") + Named(*it);
  if (missing.size() > kListed)
    listed += ", and " + std::to_string(missing.size() - kListed) + " more";
  const bool one = missing.size() == 1;
  throw ConvertError(kExitDataErr,
                     name + ": no 8x16 console font in " + folder.string() +
                         " has " + listed +
                         ": Debian's console-setup-linux installs them, or "
                         "--font can give a font that has " +
                         (one ? "it" : "them"));
}

}  // namespace

ConsoleGlyphs FindConsoleGlyphs(const std::set<char32_t>& needed,
                                const std::string& name,
                                const std::filesystem::path& folder,
                                bool allow_missing) {
  ConsoleGlyphs found;
  std::set<char32_t> missing = needed;
  for (const std::string_view font_name : kPreference) {
    if (missing.empty()) break;
    const std::optional<PsfFont> font =
        ReadConsoleFont(folder / (std::string(font_name) + ".psf.gz"));
    if (font && TakeGlyphs(*font, missing, found.glyphs))
      found.fonts.emplace_back(font_name);
  }
  if (!missing.empty() && !allow_missing) RefuseMissing(missing, name, folder);
  found.missing = std::move(missing);
  return found;
}

std::vector<std::uint8_t> FinaleFontBytes(
    const CellMap& cells, const std::map<char32_t, Glyph>& glyphs) {
  std::vector<std::uint8_t> bytes(kRomFontTable.begin(), kRomFontTable.end());
  for (const auto& [character, cell] : cells) {
    const Glyph& glyph = glyphs.at(character);
    std::copy(glyph.begin(), glyph.end(), bytes.begin() + 16 * cell);
  }
  return bytes;
}

}  // namespace yule::convert
