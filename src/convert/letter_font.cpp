/*
 * Plans the font for the letter and the titles: collects their characters, has PlanTextCells
 * assign cells that kept texts do not use, and fills those cells with glyphs. The base table is
 * --font's when given, else a font already in place or the built-in one, and our own glyphs are
 * laid over it last. The plan is passed by reference and may lose characters on the way, so the
 * returned map and font file are made from its final state.
 */
#include "convert/letter_font.h"

#include <set>
#include <type_traits>
#include <utility>

#include "convert/composed_glyphs.h"
#include "convert/emoji_glyphs.h"
#include "convert/file_io.h"
#include "convert/glyph_table.h"
#include "convert/text_cells.h"
#include "convert/text_converter.h"
#include "platform/rom_font_table.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxOwnFile = std::size_t{1} << 20;
constexpr char kFontName[] = "medieval.fnt";

// The file a greeting ends with for `name` when it does not give one: the
// folder's, else the show's own; none when neither has it.
std::optional<std::vector<std::uint8_t>> KeptFile(
    const LetterFontSources& sources, const std::string& name) {
  // The first folder that has the file wins, so the greeting's own copy goes before the show's.
  for (const std::filesystem::path& folder :
       {sources.folder, sources.own_data}) {
    // Takes the error in place of an exception; a path that cannot be examined counts as not
    // there.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error))
      return ReadInputFile(folder / name, kMaxOwnFile);
  }
  return std::nullopt;
}

// The cells the texts kept as they are use.
std::bitset<256> KeptCells(const std::optional<GivenText>& letter,
                           const std::optional<GivenText>& titles,
                           const LetterFontSources& sources) {
  std::bitset<256> taken;
  for (const auto& [given, name] :
       {std::pair{letter.has_value(), "LETTER.TXT"},
        std::pair{titles.has_value(), "TITLES.TXT"}}) {
    // A text being given is about to replace the kept one, whose bytes then no longer matter.
    if (given) continue;
    if (const auto kept = KeptFile(sources, name)) {
      // Just the upper half is recorded: of the bytes 0x20, 0x61 and 0xE1, only 0xE1 marks a cell
      // as taken.
      for (const std::uint8_t byte : *kept)
        if (byte >= 0x80) taken.set(byte);
    }
  }
  return taken;
}

// The font whose cells are filled without --font: the folder's, the
// show's, or the built-in one.
GlyphTable BaseFont(const LetterFontSources& sources) {
  if (const auto file = KeptFile(sources, kFontName)) {
    // A file that yields no glyphs is passed over for the built-in table.
    if (const auto glyphs = GlyphsOfFontFile(*file)) return *glyphs;
  }
  return kRomFontTable;
}

// Takes a plain set of characters or a CellMap. The choice is made with if constexpr because an
// entry of the set has no `first`, and that branch would not compile for it.
template <typename Characters>
std::string Named(const Characters& characters) {
  std::string named;
  for (const auto& entry : characters) {
    if constexpr (std::is_same_v<Characters, CellMap>) {
      named += " " + Utf8Of(entry.first);
    } else {
      named += " " + Utf8Of(entry);
    }
  }
  return named;
}

// --font's glyphs, with the cells it is to draw; the characters it lacks
// stop the conversion or, allowed, lose their cells.
GlyphTable FontGlyphs(const LetterFontSources& sources, TextCells& planned,
                      Report& report) {
  FontOptions options = sources.font_options;
  // Asks the converter for the planned characters at their planned codes, so its table can be used
  // as it comes.
  options.cells = planned.FontCells();
  ConvertedFont font =
      FontConverter(options).ConvertFont(*sources.font, report);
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
  // Without its cell a character is no longer in the map the caller returns. This happens before
  // the caller counts the cells for its note.
  for (const char32_t c : font.lacking) planned.cells.erase(c);
  return font.glyphs;
}

}  // namespace

PlannedFont PlanLetterFont(const std::optional<GivenText>& letter,
                           const std::optional<GivenText>& titles,
                           const LetterFontSources& sources, Report& report) {
  CellRequest request;
  // Walks pointers to the two optionals, so nothing is copied; an absent text adds no entry.
  for (const auto* given : {&letter, &titles}) {
    if (*given)
      request.texts.push_back(
          TextConverter::Characters((*given)->bytes, (*given)->name));
  }
  // With neither text given there is nothing to plan, and no kept file is read.
  if (request.texts.empty()) return {};
  // Set before PlanTextCells runs, so that the glyphs a kept text relies on are not drawn over.
  request.taken = KeptCells(letter, titles, sources);
  const GlyphTable base = BaseFont(sources);
  const bool font_given = sources.font.has_value();
  // Emoji glyphs come first with or without --font. Composing from `base` is for the case without
  // it; otherwise the character is left to the given font.
  request.own_glyph = [&base, font_given](char32_t c) {
    if (std::optional<Glyph> emoji = ChristmasEmojiGlyph(c)) return emoji;
    return font_given ? std::nullopt : ComposeGlyph(base, c);
  };
  request.font_given = font_given;
  request.allow_missing = sources.allow_missing;
  request.what = "the letter and the titles";
  TextCells planned = PlanTextCells(request);
  if (planned.cells.empty()) return {};
  GlyphTable glyphs = font_given ? FontGlyphs(sources, planned, report) : base;
  // Comes after FontGlyphs, whose table would otherwise replace these glyphs. at() throws if a
  // character with its own glyph has no cell.
  for (const auto& [character, glyph] : planned.own)
    SetGlyph(glyphs, planned.cells.at(character), glyph);
  report.notes.push_back(
      std::string(kFontName) + ": " + std::to_string(planned.cells.size()) +
      " characters drawn into cells of their own:" + Named(planned.cells));
  // The font bytes depend on `glyphs` alone, so moving the cells out in the same expression does
  // not affect them.
  return {std::move(planned.cells), FontFileBytes(glyphs)};
}

}  // namespace yule::convert
