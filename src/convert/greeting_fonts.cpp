/*
 * Gives characters outside the texts' code page a byte value of their own and builds font files
 * that draw them there. Both planners take the same path: the text's characters go to
 * PlanTextCells, glyphs are gathered for the cells it hands out, and the font bytes are returned
 * together with the character-to-cell map. That map is the shared state. Characters no source can
 * draw are erased from it while glyphs are gathered, so the gathering comes before the notes, the
 * file bytes and the return. The letter's font also keeps off cells that texts left in place still
 * use.
 */
#include "convert/greeting_fonts.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "convert/composed_glyphs.h"
#include "convert/console_fonts.h"
#include "convert/emoji_glyphs.h"
#include "convert/file_io.h"
#include "convert/glyph_table.h"
#include "convert/text_cells.h"
#include "convert/text_converter.h"
#include "convert/titles_converter.h"
#include "platform/rom_font_table.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// 1 MiB (1,048,576 bytes), the limit handed to ReadInputFile for fonts and texts already in place.
constexpr std::size_t kMaxOwnFile = std::size_t{1} << 20;
constexpr char kFontName[] = "medieval.fnt";
constexpr char kFinaleFontName[] = "FINALE.FNT";

// The file a greeting ends with for `name` when it does not give one: the
// folder's, else the show's own; none when neither has it.
std::optional<std::vector<std::uint8_t>> KeptFile(const FontSources& sources,
                                                  const std::string& name) {
  // The order decides: a file in the greeting's folder hides one of the same name in own_data.
  for (const std::filesystem::path& folder :
       {sources.folder, sources.own_data}) {
    // With an error_code, is_regular_file answers false for a path it cannot look at instead of
    // throwing, so the search goes on to the next folder.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error))
      return ReadInputFile(folder / name, kMaxOwnFile);
  }
  return std::nullopt;
}

// The cells the texts kept as they are use.
std::bitset<256> KeptCells(const std::optional<GivenText>& letter,
                           const std::optional<GivenText>& titles,
                           const FontSources& sources) {
  // Bit n stands for byte value n of the 8-bit texts.
  std::bitset<256> taken;
  for (const auto& [given, name] :
       {std::pair{letter.has_value(), "LETTER.TXT"},
        std::pair{titles.has_value(), "TITLES.TXT"}}) {
    // A given text replaces the kept one, so the old file's bytes put no claim on cells.
    if (given) continue;
    if (const auto kept = KeptFile(sources, name)) {
      // Bytes below 0x80 are not marked. A kept text holding 0x41 and 0x84 sets bit 0x84 (132)
      // alone.
      for (const std::uint8_t byte : *kept)
        if (byte >= 0x80) taken.set(byte);
    }
  }
  return taken;
}

// The font whose cells are filled without --font: the folder's, the
// show's, or the built-in one.
GlyphTable BaseFont(const FontSources& sources) {
  // KeptFile stops at the first file it finds. If GlyphsOfFontFile gets no glyphs from that one,
  // the built-in table is used.
  if (const auto file = KeptFile(sources, kFontName)) {
    if (const auto glyphs = GlyphsOfFontFile(*file)) return *glyphs;
  }
  return kRomFontTable;
}

// Each character gets a space before it, so the result can follow a colon directly: two characters
// give " a b". The set puts them in code point order.
std::string Named(const std::set<char32_t>& characters) {
  std::string named;
  for (const char32_t c : characters) named += " " + Utf8Of(c);
  return named;
}

// --font's glyphs, with the cells it is to draw; the characters it lacks
// stop the conversion or, allowed, lose their cells.
GlyphTable FontGlyphs(const FontSources& sources, TextCells& planned,
                      Report& report) {
  // A copy, as the caller's options are const and the cells differ for each text.
  FontOptions options = sources.font_options;
  options.cells = planned.FontCells();
  ConvertedFont font =
      FontConverter(options).ConvertFont(*sources.font, report);
  // Nothing lacking leaves the planned cells as they were.
  if (font.lacking.empty()) return font.glyphs;
  const std::string which =
      sources.font->string() + " has no glyphs for " +
      std::to_string(font.lacking.size()) +
      " characters of the letter and the titles:" + Named(font.lacking);
  if (!sources.allow_missing)
    throw ConvertError(kExitDataErr,
                       which +
                           "; give a font that has them, or "
                           "--allow-missing to write their nearest");
  report.warnings.push_back(which + "; written as their nearest");
  // Erasing through the reference changes the caller's plan: its note then counts just the
  // characters that are drawn, and the map it returns no longer offers these a cell.
  for (const char32_t c : font.lacking) planned.cells.erase(c);
  return font.glyphs;
}

// A glyph is 16 bytes, one table entry after another: code 0x80 starts at byte 16 * 128 = 2048.
Glyph GlyphAt(const GlyphTable& glyphs, int code) {
  Glyph glyph;
  std::copy_n(glyphs.begin() + 16 * code, 16, glyph.begin());
  return glyph;
}

// The glyphs --font has of `needed`, which it then no longer needs.
void TakeFontGlyphs(const FontSources& sources, std::set<char32_t>& needed,
                    std::map<char32_t, Glyph>& glyphs) {
  FontOptions options = sources.font_options;
  // Provisional codes, used just to find the glyphs in the converted table. The cell a character
  // ends up in is the one in the caller's plan.
  std::uint8_t code = 0x80;
  // The set is walked in ascending order: for U+0416 and U+0436 the codes are 0x80 and 0x81, and
  // the second glyph is later copied from bytes 2064 to 2079.
  for (const char32_t c : needed) options.cells.emplace(c, code++);
  // Its notes are the letter's font's, said once.
  Report unsaid;
  const ConvertedFont font =
      FontConverter(options).ConvertFont(*sources.font, unsaid);
  for (const auto& [character, cell] : options.cells) {
    // A lacking character stays in `needed`, which is how the caller learns what is still without
    // a glyph.
    if (font.lacking.contains(character)) continue;
    glyphs.emplace(character, GlyphAt(font.glyphs, cell));
    // The loop walks options.cells, so erasing from `needed` does not disturb it.
    needed.erase(character);
  }
}

// The closing text's characters without a glyph of our own: from the
// console fonts, then from --font; what neither has stops the conversion
// or, allowed, loses its cell.
std::map<char32_t, Glyph> FinaleGlyphs(const GivenText& finale,
                                       const FontSources& sources,
                                       TextCells& planned, Report& report) {
  // Our own glyphs go in first and thereby win: merge and emplace both leave a character that is
  // already present alone.
  std::map<char32_t, Glyph> glyphs = planned.own;
  ConsoleGlyphs console = FindConsoleGlyphs(
      CharactersOf(planned.FontCells()), finale.name, kConsoleFontFolder,
      sources.font.has_value() || sources.allow_missing);
  glyphs.merge(console.glyphs);
  // console.missing is passed by reference and shrinks to what --font lacks too.
  if (sources.font && !console.missing.empty())
    TakeFontGlyphs(sources, console.missing, glyphs);
  if (!console.missing.empty()) {
    const std::string which = finale.name + ": neither the console fonts nor " +
                              sources.font->string() + " have " +
                              std::to_string(console.missing.size()) +
                              " of its characters:" + Named(console.missing);
    if (!sources.allow_missing)
      throw ConvertError(kExitDataErr,
                         which + "; --allow-missing writes their nearest");
    report.warnings.push_back(which + "; written as their nearest");
    for (const char32_t c : console.missing) planned.cells.erase(c);
  }
  std::string fonts;
  for (const std::string& font : console.fonts) fonts += " " + font;
  if (!fonts.empty())
    report.notes.push_back(std::string(kFinaleFontName) + ": glyphs from" +
                           fonts);
  return glyphs;
}

}  // namespace

PlannedFont PlanFinaleFont(const std::optional<GivenText>& finale,
                           const FontSources& sources, Report& report) {
  // Without a closing text both the map and the file stay empty, and the font is left alone.
  if (!finale) return {};
  CellRequest request;
  request.texts.push_back(TextConverter(TextConverter::kFinale)
                              .Characters(finale->bytes, finale->name));
  request.own_glyph = ChristmasEmojiGlyph;
  // True even without --font: characters we have no glyph for are looked up afterwards by
  // FinaleGlyphs, which starts with the console fonts.
  request.font_given = true;
  request.allow_missing = sources.allow_missing;
  request.what = "the closing text";
  TextCells planned = PlanTextCells(request);
  // No character needs a cell. A font is then written just to replace one already in the folder.
  if (planned.cells.empty()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(sources.folder / kFinaleFontName,
                                          error))
      return {};
    return {{}, FinaleFontBytes({}, {})};
  }
  // Has to run before the note and the file below, as it may erase cells from the plan.
  const std::map<char32_t, Glyph> glyphs =
      FinaleGlyphs(*finale, sources, planned, report);
  report.notes.push_back(std::string(kFinaleFontName) + ": " +
                         std::to_string(planned.cells.size()) +
                         " characters drawn into cells of their own:" +
                         Named(CharactersOf(planned.cells)));
  // Built before the return moves planned.cells away, since it reads that map.
  std::vector<std::uint8_t> file = FinaleFontBytes(planned.cells, glyphs);
  return {std::move(planned.cells), std::move(file)};
}

// Letter first, then titles, each decoded by its own rules; empty when neither is given.
std::u32string LetterCharacters(const std::optional<GivenText>& letter,
                                const std::optional<GivenText>& titles) {
  std::u32string characters;
  if (letter) {
    characters += TextConverter(TextConverter::kLetter)
                      .Characters(letter->bytes, letter->name);
  }
  if (titles) characters += TitleCharacters(titles->bytes, titles->name);
  return characters;
}

PlannedFont PlanLetterFont(const std::optional<GivenText>& letter,
                           const std::optional<GivenText>& titles,
                           const FontSources& sources, Report& report) {
  CellRequest request;
  if (!letter && !titles) return {};
  // Joined into one text, because both are drawn with the same font and so share one set of cells.
  request.texts.push_back(LetterCharacters(letter, titles));
  // If just the letter is given and the kept TITLES.TXT uses byte 0x84, cell 0x84 must keep its
  // glyph or the titles would change on screen.
  request.taken = KeptCells(letter, titles, sources);
  const GlyphTable base = BaseFont(sources);
  const bool font_given = sources.font.has_value();
  // Holds `base` by reference, so the request must not be used after this function returns.
  request.own_glyph = [&base, font_given](char32_t c) {
    if (std::optional<Glyph> emoji = ChristmasEmojiGlyph(c)) return emoji;
    // With --font, a character that is no emoji of ours gets no glyph here and is left for
    // FontGlyphs to draw.
    return font_given ? std::nullopt : ComposeGlyph(base, c);
  };
  request.font_given = font_given;
  request.allow_missing = sources.allow_missing;
  request.what = "the letter and the titles";
  TextCells planned = PlanTextCells(request);
  // Every character can be written without a new cell, so the font stays as it is.
  if (planned.cells.empty()) return {};
  // Yields a whole table, so our own glyphs are laid over it afterwards; the other way round they
  // would be lost.
  GlyphTable glyphs = font_given ? FontGlyphs(sources, planned, report) : base;
  for (const auto& [character, glyph] : planned.own)
    SetGlyph(glyphs, planned.cells.at(character), glyph);
  report.notes.push_back(std::string(kFontName) + ": " +
                         std::to_string(planned.cells.size()) +
                         " characters drawn into cells of their own:" +
                         Named(CharactersOf(planned.cells)));
  return {std::move(planned.cells), FontFileBytes(glyphs)};
}

}  // namespace yule::convert
