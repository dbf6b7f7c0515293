/*
 * Draws a small set of emoji from a constant table and, separately, tells which characters are
 * pictographs. A lookup finds the character's picture, a string of ink marks, and Drawn turns its
 * marks into pixels of a fresh glyph; a compile-time check on the table's string lengths keeps
 * each mark inside the picture's rows. The pictograph test reads Unicode properties from utf8proc
 * and never consults the table, so it is also true of characters that have a drawing, such as
 * U+2B50, and does not tell whether one exists.
 */
#include "convert/emoji_glyphs.h"

#include <utf8proc.h>

#include <cstddef>
#include <string_view>

namespace yule::convert {
namespace {

// The pictures fill rows 2 to 12: the capitals' rows with one above for a
// tip, the capitals' baseline last.
constexpr int kFirstRow = 2;
constexpr int kRows = 11;
// The full width of the cell, so a picture's column is the cell's column and only rows need an
// offset.
constexpr int kColumns = 8;

// The view refers to a string literal, which lives as long as the program, so copying a Picture or
// passing its rows on is cheap and leaves nothing dangling.
struct Picture {
  char32_t character;
  std::string_view rows;  // kRows rows of kColumns, 'X' is ink
};

// The compiler joins the adjacent literals of an entry into one string without separators: the
// line breaks here are for the eye, and a mark's place follows from its index alone.
constexpr Picture kPictures[] = {
    {U'\U0001F384',  // Christmas tree
     "...XX..."
     "...XX..."
     "..XXXX.."
     "...XX..."
     "..XXXX.."
     ".XXXXXX."
     "..XXXX.."
     ".XXXXXX."
     "XXXXXXXX"
     "...XX..."
     "..XXXX.."},
    {U'\U0001F385',  // Father Christmas
     "..XXX..."
     ".XXXXXX."
     ".XXXXX.X"
     "XXXXXXXX"
     ".X....X."
     "...XX..."
     ".XXXXXX."
     "X.X..X.X"
     "X......X"
     ".X....X."
     "..XXXX.."},
    {U'\U0001F936',  // Mother Christmas
     "..XXX..."
     ".XXXXXX."
     ".XXXXX.X"
     "XXXXXXXX"
     "XX....XX"
     "X.X..X.X"
     "X......X"
     "X.X..X.X"
     "X..XX..X"
     "XX....XX"
     "XXX..XXX"},
    {U'\U0001F381',  // wrapped present
     "........"
     ".XX..XX."
     "X..XX..X"
     ".XXXXXX."
     "XXXXXXXX"
     "XXX..XXX"
     ".X.XX.X."
     ".X.XX.X."
     ".X.XX.X."
     ".X.XX.X."
     ".XXXXXX."},
    {U'\u2B50',  // star
     "........"
     "...XX..."
     "...XX..."
     "..XXXX.."
     "XXXXXXXX"
     "XXXXXXXX"
     ".XXXXXX."
     "..XXXX.."
     ".XXXXXX."
     ".XX..XX."
     "XX....XX"},
    {U'\U0001F31F',  // glowing star
     "...X...."
     "X.....X."
     "...X...."
     "..XXX..."
     "XXXXXXX."
     ".XXXXX.."
     "..XXX..."
     ".XX.XX.."
     ".X...X.."
     "........"
     "X..X..X."},
    {U'\u2764',  // heart
     "........"
     "........"
     ".XX..XX."
     "XXXXXXXX"
     "XXXXXXXX"
     "XXXXXXXX"
     "XXXXXXXX"
     ".XXXXXX."
     "..XXXX.."
     "...XX..."
     "...XX..."},
    {U'\u2603',  // snowman in the snow
     "X.....X."
     "...XX..."
     "..X..X.."
     "..X..X.X"
     "X..XX..."
     "..X..X.."
     ".X....X."
     ".X....X."
     ".X....X."
     "..XXXX.."
     "X.....X."},
    {U'\u26C4',  // snowman with a hat
     "..XXXX.."
     "..XXXX.."
     "XXXXXXXX"
     ".X.XX.X."
     ".XXXXXX."
     "..XXXX.."
     ".XXXXXX."
     "XXX..XXX"
     "XXXXXXXX"
     "XXX..XXX"
     ".XXXXXX."},
    {U'\u2744',  // snowflake
     "........"
     "........"
     ".X.X.X.."
     "..XXX..."
     "X..X..X."
     "XX.X.XX."
     "..XXX..."
     "XX.X.XX."
     "X..X..X."
     "..XXX..."
     ".X.X.X.."},
    {U'\U0001F514',  // bell
     "........"
     "...XX..."
     "..XXXX.."
     ".XXXXXX."
     ".X.XXXX."
     ".X.XXXX."
     ".XXXXXX."
     "XXXXXXXX"
     "XXXXXXXX"
     "........"
     "...XX..."},
    {U'\U0001F56F',  // candle
     "...X...."
     "..XXX..."
     "..X.X..."
     "..XXX..."
     "...X...."
     "..XXX..."
     "..XXXX.."
     "..XXX..."
     "..XXX..."
     "..XXX..."
     "XXXXXXX."},
    {U'\U0001F98C',  // deer
     "X.X..X.X"
     "X.X..X.X"
     ".XX..XX."
     "..X..X.."
     ".XXXXXX."
     "XXXXXXXX"
     "..XXXX.."
     "..X..X.."
     "..XXXX.."
     "...XX..."
     "...XX..."},
    {U'\U0001F36A',  // cookie
     "........"
     "........"
     "........"
     "..XXXX.."
     ".XX.XXX."
     "XXXXX.XX"
     "X.XXXXXX"
     "XXXX.XXX"
     "XX.XXX.X"
     ".XXXXXX."
     "..XXXX.."},
    {U'\u2728',  // sparkles
     "........"
     "......X."
     ".....XXX"
     "......X."
     "..X....."
     "..X....."
     ".XXX...."
     "XXXXX..."
     ".XXX..X."
     "..X..XXX"
     "..X...X."},
};

// Compares the length of the whole joined string, 11 * 8 = 88 characters, as the ends of the
// single rows are no longer in it.
constexpr bool EachPictureIsWhole() {
  for (const Picture& picture : kPictures) {
    if (picture.rows.size() != kRows * kColumns) return false;
  }
  return true;
}
static_assert(EachPictureIsWhole(), "a picture is 11 rows of 8");

// The glyph starts zeroed, so only ink has to be set and the rows outside the picture stay blank.
// Index 19 of the tree, an 'X', gives column 19 % 8 = 3 and picture row 19 / 8 = 2, which is cell
// row 4.
Glyph Drawn(std::string_view rows) {
  Glyph glyph{};
  GlyphCell cell(glyph.data());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != 'X') continue;
    cell.Set(static_cast<int>(i % kColumns),
             kFirstRow + static_cast<int>(i / kColumns));
  }
  return glyph;
}

}  // namespace

std::optional<Glyph> ChristmasEmojiGlyph(char32_t character) {
  for (const Picture& picture : kPictures) {
    if (picture.character == character) return Drawn(picture.rows);
  }
  return std::nullopt;
}

// Regional indicators have a boundary class of their own and need their own test. In the last one,
// decomp_type is nonzero for a compatibility form, which drops ™ (U+2122), while © (U+00A9) has
// none and is dropped by the 0xFF limit.
bool IsPictograph(char32_t character) {
  const utf8proc_property_t* property =
      utf8proc_get_property(static_cast<utf8proc_int32_t>(character));
  if (property->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR)
    return true;
  // The skin tones are marks to Unicode's grapheme rules.
  if (character >= 0x1F3FB && character <= 0x1F3FF) return true;
  // Those with a compatibility form (™ ‼ ℹ) are written as it; © and ®,
  // in Latin-1, as (C) and (R).
  return property->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC &&
         property->decomp_type == 0 && character > 0xFF;
}

}  // namespace yule::convert
