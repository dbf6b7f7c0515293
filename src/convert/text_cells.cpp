/*
 * Decides which characters of a set of texts need a font cell of their own and has codes assigned
 * to them. PlanTextCells sorts each distinct character into one case: already a single CP437 byte,
 * drawn by a glyph of the caller's, left out, too wide, drawn by the given font, or missing.
 * Refusals wait until all characters are sorted, and PlanCells then places the newcomers around
 * the codes taken.
 */
#include "convert/text_cells.h"

#include <utf8proc.h>

#include <set>
#include <string>

#include "convert/convert_error.h"
#include "convert/cp437_encoder.h"
#include "convert/emoji_glyphs.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// Characters the messages name, at most this many.
constexpr std::size_t kNamed = 12;

// The set is ordered, so names come by code point. Twelve characters are listed in full; a
// thirteenth ends the list with dots.
std::string Named(const std::set<char32_t>& characters) {
  std::string named;
  std::size_t count = 0;
  for (const char32_t c : characters) {
    if (count++ == kNamed) return named + " ...";
    named += (named.empty() ? "" : " ") + Utf8Of(c);
  }
  return named;
}

// Characters the texts write as bytes of their own: not ASCII, controls or
// tabs, which the converter keeps or drops as it always did.
std::set<char32_t> Characters(const std::vector<std::u32string>& texts) {
  std::set<char32_t> characters;
  for (const std::u32string& text : texts) {
    for (const char32_t c : text)
      if (c >= 0xA0) characters.insert(c);
  }
  return characters;
}

bool IsWide(char32_t c) {
  // A width of 0, as combining marks have, does not count as wide.
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) > 1;
}

[[noreturn]] void RefuseWide(const std::set<char32_t>& wide,
                             const std::string& what) {
  throw ConvertError(kExitDataErr,
                     what + " use " + std::to_string(wide.size()) +
                         " characters twice as wide as the show's 8x16 "
                         "cells (" +
                         Named(wide) + "); none of them fits a cell");
}

[[noreturn]] void RefuseUndrawable(const std::set<char32_t>& missing,
                                   const std::string& what) {
  throw ConvertError(
      kExitDataErr,
      what + " use " + std::to_string(missing.size()) +
          " characters the show's font cannot draw (" + Named(missing) +
          "); give --font a font that has them, for instance "
          "DejaVu Sans Mono (fonts-dejavu-core) or a console font of "
          "/usr/share/consolefonts, or --allow-missing to write their "
          "nearest");
}

}  // namespace

// The planned cells without a glyph in own, which are those left for the font to draw.
CellMap TextCells::FontCells() const {
  CellMap font;
  for (const auto& [character, code] : cells)
    if (!own.contains(character)) font.emplace(character, code);
  return font;
}

TextCells PlanTextCells(const CellRequest& request) {
  Cp437Encoder encoder;
  // A copy, to which the loop adds the codes the texts themselves use, so that PlanCells sees them
  // as occupied.
  std::bitset<256> taken = request.taken;
  std::set<char32_t> newcomers;
  std::set<char32_t> wide;
  std::set<char32_t> missing;
  TextCells planned;
  for (const char32_t c : Characters(request.texts)) {
    const Cp437Encoder::Result encoded = encoder.Encode(c);
    // The order of the cases matters: a character with an exact byte needs no new cell, and a
    // glyph of the caller's wins over the pictograph and width tests, so a wide emoji that has one
    // still gets a cell.
    if (encoded.fit == Cp437Encoder::Fit::kExact && encoded.bytes.size() == 1) {
      taken.set(static_cast<std::uint8_t>(encoded.bytes[0]));
    } else if (std::optional<Glyph> own = request.own_glyph(c)) {
      planned.own.emplace(c, *own);
      newcomers.insert(c);
    } else if (IsPictograph(c)) {
      continue;  // left out of the texts, one line says how many
    } else if (IsWide(c)) {
      wide.insert(c);
    } else if (request.font_given) {
      newcomers.insert(c);
    } else if (!request.allow_missing) {
      // With allow_missing set, the character falls through all cases and gets no cell.
      missing.insert(c);
    }
  }
  // Thrown after the loop so that the message can count all offending characters; wide ones are
  // reported first.
  if (!wide.empty()) RefuseWide(wide, request.what);
  if (!missing.empty()) RefuseUndrawable(missing, request.what);
  planned.cells = PlanCells(newcomers, taken, request.what);
  return planned;
}

}  // namespace yule::convert
