#include "convert/glyph_accents.h"

#include <utf8proc.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yule::convert {
namespace {

constexpr int kLinePitch = 12;  // the letter viewer's
constexpr int kRows = 16;

struct AccentedCapital {
  int code;
  int base;  // the cell of its letter without the marks
};

// The cell of a character, if one draws it.
std::optional<int> CellOf(const CellCharacters& characters, char32_t c) {
  for (int code = 0; code < 256; ++code)
    if (characters[code] == c) return code;
  return std::nullopt;
}

// The capitals with marks above (Ç Ä Ś Ř Й) whose base letter has a cell.
std::vector<AccentedCapital> AccentedCapitals(
    const CellCharacters& characters) {
  std::vector<AccentedCapital> capitals;
  for (int code = 0x80; code < 256; ++code) {
    const char32_t c = characters[code];
    if (c == 0 || !utf8proc_isupper(static_cast<utf8proc_int32_t>(c))) continue;
    utf8proc_int32_t parts[4];
    int boundclass = 0;
    const utf8proc_ssize_t n =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 4,
                                UTF8PROC_DECOMPOSE, &boundclass);
    if (n < 2 || n > 4) continue;
    if (const auto base = CellOf(characters, static_cast<char32_t>(parts[0])))
      capitals.push_back({code, *base});
  }
  return capitals;
}

using Rows = std::vector<std::uint8_t>;

std::uint8_t Row(const GlyphTable& glyphs, int code, int row) {
  return glyphs[16 * code + row];
}

// The first and last rows with ink, or none for a blank glyph.
std::optional<std::pair<int, int>> InkRows(const GlyphTable& glyphs, int code) {
  int top = -1;
  int bottom = -1;
  for (int row = 0; row < kRows; ++row) {
    if (Row(glyphs, code, row) == 0) continue;
    if (top < 0) top = row;
    bottom = row;
  }
  if (top < 0) return std::nullopt;
  return std::pair{top, bottom};
}

// The lowest ink row of the letters and digits, which the line below
// sees; -1 when they are all blank.
int DeepestLetterRow(const GlyphTable& glyphs) {
  int deepest = -1;
  for (int code = '0'; code <= 'z'; ++code) {
    const bool letter_or_digit =
        (code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a');
    const auto ink = InkRows(glyphs, code);
    if (letter_or_digit && ink) deepest = std::max(deepest, ink->second);
  }
  return deepest;
}

// The cheapest pair of neighbouring rows to merge into one: the count of
// pixels that change, and the upper row's index; none below two rows.
std::optional<std::pair<int, std::size_t>> CheapestPair(const Rows& rows) {
  std::optional<std::pair<int, std::size_t>> best;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const int cost =
        std::popcount(static_cast<unsigned>(rows[i] ^ rows[i + 1]));
    if (!best || cost < best->first) best = std::pair{cost, i};
  }
  return best;
}

void MergeAt(Rows& rows, std::size_t i) {
  rows[i] |= rows[i + 1];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

// Merges rows of the mark and the body until they take `room` rows with
// the gap between them; false when even one row each does not fit.
bool Shorten(Rows& mark, Rows& body, int gap, int room) {
  while (static_cast<int>(mark.size() + body.size()) + gap > room) {
    const auto in_body = CheapestPair(body);
    const auto in_mark = CheapestPair(mark);
    if (!in_body && !in_mark) return false;
    if (in_body && (!in_mark || in_body->first <= in_mark->first)) {
      MergeAt(body, in_body->second);
    } else {
      MergeAt(mark, in_mark->second);
    }
  }
  return true;
}

// Squashes one accented capital whose ink reaches the rows the line above
// covers, 0 to `covered`, so that it starts two rows below them; false
// when it does not reach them or cannot be squashed.
bool Squash(GlyphTable& glyphs, const AccentedCapital& capital, int covered) {
  const int first = covered + 2;
  const auto ink = InkRows(glyphs, capital.code);
  const auto base = InkRows(glyphs, capital.base);
  if (!ink || !base || ink->first > covered) return false;
  const int body_top = std::max(base->first, ink->first);
  const int body_bottom = base->second;
  if (body_bottom < first) return false;
  Rows mark;
  for (int row = ink->first; row < body_top; ++row)
    mark.push_back(Row(glyphs, capital.code, row));
  while (!mark.empty() && mark.back() == 0) mark.pop_back();
  // A mark that stood apart keeps one blank row below it.
  const bool apart =
      !mark.empty() && static_cast<int>(mark.size()) < body_top - ink->first;
  const int gap = apart ? 1 : 0;
  Rows body;
  for (int row = body_top; row <= body_bottom; ++row)
    body.push_back(Row(glyphs, capital.code, row));
  if (!Shorten(mark, body, gap, body_bottom - first + 1)) return false;
  std::uint8_t* cell = glyphs.data() + 16 * capital.code;
  std::fill(cell, cell + body_bottom + 1, std::uint8_t{0});
  std::copy(mark.begin(), mark.end(), cell + first);
  std::copy(body.begin(), body.end(), cell + body_bottom + 1 - body.size());
  return true;
}

}  // namespace

void MergeRowsToFit(std::vector<std::uint8_t>& rows, std::size_t room) {
  while (rows.size() > room && rows.size() > 1)
    MergeAt(rows, CheapestPair(rows)->second);
}

std::u32string SquashAccentedCapitals(GlyphTable& glyphs,
                                      const CellCharacters& characters,
                                      const std::bitset<256>& from_font) {
  // Rows 0 to `covered` lie under the ink of the line above.
  const int covered = DeepestLetterRow(glyphs) - kLinePitch;
  std::u32string squashed;
  if (covered < 0) return squashed;
  for (const AccentedCapital& capital : AccentedCapitals(characters)) {
    const bool alike = from_font[capital.code] == from_font[capital.base];
    if (alike && Squash(glyphs, capital, covered))
      squashed += characters[capital.code];
  }
  return squashed;
}

}  // namespace yule::convert
