#include "convert/composed_glyphs.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "convert/glyph_accents.h"

namespace yule::convert {
namespace {

constexpr int kCapitalTop = 3;     // the first row of a capital
constexpr int kXHeightTop = 6;     // the first row of x-height letters
constexpr int kSquashedTop = 7;    // of a letter squashed under a mark
constexpr int kBaseline = 12;      // the last row of a letter's body
constexpr int kDescenderTop = 13;  // marks below use rows 13 and 14
constexpr int kSmallMarkEnd = 5;   // a small letter's mark ends above it
constexpr int kTallMarkEnd = 6;    // a squashed letter's mark ends above it

enum class Place { kAbove, kBelow };

struct Mark {
  char32_t combining;
  Place place;
  std::string_view rows;  // 8 columns a row, bit 7 leftmost
};

constexpr std::string_view kCaron = "\x24\x18";
// Drawn to sit as the show's own marks do (é ä å ñ ç).
constexpr Mark kMarks[] = {
    {0x0300, Place::kAbove, "\x30\x18"},  // grave
    {0x0301, Place::kAbove, "\x0C\x18"},  // acute
    {0x0302, Place::kAbove, "\x18\x24"},  // circumflex
    {0x030C, Place::kAbove, kCaron},
    {0x0306, Place::kAbove, "\x42\x3C"},      // breve
    {0x030A, Place::kAbove, "\x18\x24\x18"},  // ring
    {0x0307, Place::kAbove, "\x18\x18"},      // dot above
    {0x0308, Place::kAbove, "\x6C\x6C"},      // diaeresis
    {0x030B, Place::kAbove, "\x12\x24"},      // double acute
    {0x0303, Place::kAbove, "\x34\x58"},      // tilde
    {0x0304, Place::kAbove, "\x7C"},          // macron
    {0x0328, Place::kBelow, "\x04\x03"},      // ogonek
    {0x0327, Place::kBelow, "\x08\x30"},      // cedilla
    {0x0326, Place::kBelow, "\x18\x20"},      // comma below
};
// A caron on a tall letter, and a mark below a letter with a descender
// (Latvian ģ), are these beside or above it.
constexpr std::string_view kApostrophe = "\x06\x04";
constexpr std::string_view kTurnedComma = "\x10\x18";

// Letters crossed by a stroke: the base letter and the stroke's rows.
struct Stroke {
  char32_t letter;
  char base;
  int first_row;
  std::string_view rows;
};
constexpr Stroke kStrokes[] = {
    {U'ł', 'l', 5, "\x06\x08\x00\x40\x80"},
    {U'Ł', 'L', 6, "\x0C\x60"},
    {U'ø', 'o', 5, "\x02\x04\x08\x10\x20\x40\x80"},
    {U'Ø', 'O', 4, "\x01\x02\x04\x08\x10\x20\x40\x80"},
    {U'đ', 'd', 5, "\xF0"},
    {U'Đ', 'D', 8, "\xC0"},
    {U'Ð', 'D', 8, "\xC0"},
    {U'ð', 'd', 4, "\x3C"},
    {U'ħ', 'h', 5, "\xF0"},
    {U'Ħ', 'H', 5, "\xFF"},
};

// Letters that are one letter with a part of another: thorn's ascender is
// b's, eng's hook is q's descender.
struct Joined {
  char32_t letter;
  char base;
  char donor;
  int first_row;
  int last_row;
};
constexpr Joined kJoined[] = {
    {U'þ', 'p', 'b', 3, 5},
    {U'ŋ', 'n', 'q', 13, 14},
    {U'Ŋ', 'N', 'q', 13, 14},
};

// Letters drawn whole, rows 3 to 12, in the show's manner: the capital
// thorn and the ligatures of o and e.
struct Drawn {
  char32_t letter;
  std::string_view rows[10];
};
constexpr Drawn kDrawn[] = {
    {U'Þ',
     {".####...", "#.##....", "#.#####.", "#.##..##", "#.##..##", "#.##..##",
      "#.#####.", "#.##....", "#.##....", ".####..."}},
    {U'œ',
     {"........", "........", "........", ".##.##..", "#..#..#.", "#..#..#.",
      "#..####.", "#..#....", "#..#..#.", ".##.##.."}},
    {U'Œ',
     {".##.###.", "#..#..#.", "#..#....", "#..#....", "#..###..", "#..#....",
      "#..#....", "#..#....", "#..#..#.", ".##.###."}},
};

// The show's capitals it draws squashed under a mark, by their base.
struct Squashed {
  char base;
  int code;
};
constexpr Squashed kSquashed[] = {
    {'A', 0x8E}, {'E', 0x90}, {'N', 0xA5}, {'O', 0x99}, {'U', 0x9A}};

Glyph GlyphOf(const GlyphTable& show, int code) {
  Glyph glyph;
  std::copy_n(show.begin() + 16 * code, 16, glyph.begin());
  return glyph;
}

int TopRow(const Glyph& glyph) {
  const auto ink = std::find_if(glyph.begin(), glyph.end(),
                                [](std::uint8_t row) { return row != 0; });
  return static_cast<int>(ink - glyph.begin());
}

void Overlay(Glyph& glyph, int first_row, std::string_view rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    glyph[first_row + i] |= static_cast<std::uint8_t>(rows[i]);
}

void ClearAbove(Glyph& glyph, int row) {
  std::fill(glyph.begin(), glyph.begin() + row, std::uint8_t{0});
}

// The letter's body moved into rows 7 to 12, merged row by row to fit.
Glyph Squash(const GlyphTable& show, char base) {
  for (const Squashed& own : kSquashed) {
    if (own.base != base) continue;
    Glyph glyph = GlyphOf(show, own.code);
    ClearAbove(glyph, kSquashedTop);
    return glyph;
  }
  Glyph glyph = GlyphOf(show, base);
  const int top = std::min(TopRow(glyph), kBaseline);
  std::vector<std::uint8_t> body(glyph.begin() + top,
                                 glyph.begin() + kBaseline + 1);
  MergeRowsToFit(body, kBaseline + 1 - kSquashedTop);
  ClearAbove(glyph, kBaseline + 1);
  std::copy(body.begin(), body.end(),
            glyph.begin() + kBaseline + 1 - static_cast<int>(body.size()));
  return glyph;
}

Glyph WithMarkAbove(const GlyphTable& show, char base, std::string_view mark) {
  Glyph glyph = GlyphOf(show, base);
  if (base == 'i' || base == 'j') ClearAbove(glyph, kXHeightTop);
  if (TopRow(glyph) >= kXHeightTop) {
    Overlay(glyph, kSmallMarkEnd - static_cast<int>(mark.size()), mark);
    return glyph;
  }
  if (mark == kCaron && (base == 'd' || base == 'l' || base == 't')) {
    Overlay(glyph, TopRow(glyph), kApostrophe);
    return glyph;
  }
  glyph = Squash(show, base);
  Overlay(glyph, kTallMarkEnd - static_cast<int>(mark.size()), mark);
  return glyph;
}

Glyph WithMarkBelow(const GlyphTable& show, char base, std::string_view mark) {
  Glyph glyph = GlyphOf(show, base);
  if (glyph[kDescenderTop] != 0 || glyph[kDescenderTop + 1] != 0)
    return WithMarkAbove(show, base, kTurnedComma);
  Overlay(glyph, kDescenderTop, mark);
  return glyph;
}

bool IsAsciiLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// The base letter and the one mark of a character's canonical
// decomposition; none for any other.
std::optional<std::pair<char, const Mark*>> Decompose(char32_t character) {
  utf8proc_int32_t parts[4];
  int last_boundclass = 0;
  const utf8proc_ssize_t count =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), parts,
                              4, UTF8PROC_DECOMPOSE, &last_boundclass);
  if (count != 2 || !IsAsciiLetter(static_cast<char32_t>(parts[0])))
    return std::nullopt;
  for (const Mark& mark : kMarks) {
    if (mark.combining == static_cast<char32_t>(parts[1]))
      return std::pair{static_cast<char>(parts[0]), &mark};
  }
  return std::nullopt;
}

std::optional<Glyph> OwnLetter(const GlyphTable& show, char32_t character) {
  if (character == U'ı' || character == U'ĸ') {
    Glyph glyph = GlyphOf(show, character == U'ı' ? 'i' : 'k');
    ClearAbove(glyph, kXHeightTop);
    return glyph;
  }
  for (const Joined& joined : kJoined) {
    if (joined.letter != character) continue;
    Glyph glyph = GlyphOf(show, joined.base);
    const Glyph donor = GlyphOf(show, joined.donor);
    for (int row = joined.first_row; row <= joined.last_row; ++row)
      glyph[row] |= donor[row];
    return glyph;
  }
  for (const Drawn& drawn : kDrawn) {
    if (drawn.letter != character) continue;
    Glyph glyph{};
    for (int row = 0; row < 10; ++row) {
      for (int x = 0; x < 8; ++x)
        if (drawn.rows[row][x] == '#')
          glyph[kCapitalTop + row] |= static_cast<std::uint8_t>(0x80 >> x);
    }
    return glyph;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Glyph> ComposeGlyph(const GlyphTable& show, char32_t character) {
  if (std::optional<Glyph> own = OwnLetter(show, character)) return own;
  for (const Stroke& stroke : kStrokes) {
    if (stroke.letter != character) continue;
    Glyph glyph = GlyphOf(show, stroke.base);
    Overlay(glyph, stroke.first_row, stroke.rows);
    return glyph;
  }
  const auto parts = Decompose(character);
  if (!parts) return std::nullopt;
  const auto [base, mark] = *parts;
  return mark->place == Place::kAbove ? WithMarkAbove(show, base, mark->rows)
                                      : WithMarkBelow(show, base, mark->rows);
}

}  // namespace yule::convert
