/*
 * Checks the conversion of BDF, PSF and outline fonts into 8x16 glyphs by comparing the resulting
 * rows with rows worked out by hand, with the built-in font or with a second conversion. A test
 * builds or picks a font, converts it through the command line or straight through FontConverter,
 * and reads back the .fnt file or the glyph table. The two layouts differ: the file has 32 bytes
 * for each code, the table 16, so their indexes cannot be mixed. Tests of bad fonts also check
 * that no output is left behind. Tests of the installed DejaVu fonts skip themselves, or that
 * part, where the fonts are missing.
 */
#include "convert/font_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "convert/font_look.h"
#include "hosts/render/decoders.h"
#include "platform/rom_font_table.h"
#include "scenes2d/letter_fixture.h"
#include "scenes2d/letter_viewer.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

// DejaVu Sans Mono has one advance width for its characters, while Sans and Sans Bold are
// proportional, so wide letters such as W are the harder ones to fit into 8 columns.
constexpr char kDejaVuMono[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char kDejaVuSans[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kDejaVuBold[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Sixteen rows counting up from `from` by `step`, kept to one byte. Rows(1, 3) is 1, 4, 7 and so
// on up to 46. Different arguments give patterns that cannot be mistaken for each other, so a
// glyph that lands on the wrong code shows up.
std::vector<int> Rows(int from, int step) {
  std::vector<int> rows;
  for (int r = 0; r < 16; ++r) rows.push_back((from + step * r) & 0xFF);
  return rows;
}

// Copies 16 rows from a table packed at 16 bytes a code: 'A' is 65, so its rows are bytes 1040 to
// 1055. It does not suit the bytes of a .fnt file, where the same glyph starts at 32 * 65.
std::vector<std::uint8_t> Glyph(const convert::GlyphTable& table, int code) {
  return {table.begin() + 16 * code, table.begin() + 16 * code + 16};
}

// Narrows the int rows that the BDF helper takes to the bytes a glyph is compared in; values have
// to lie in 0 to 255 to come through unchanged.
std::vector<std::uint8_t> AsBytes(const std::vector<int>& rows) {
  return {rows.begin(), rows.end()};
}

// The three characters are given by Unicode number and looked up by code page 437 code: U+00E9 has
// to arrive at 0x82 and U+263A at 1, while 'A' has the same number in both.
TEST(FontConverterTest, BdfCellsGoToTheirCodePage437CodesAndPlayInTheShow) {
  TempDir dir;
  dir.Write("cells.bdf",
            testing::BdfFont(
                {{'A', Rows(1, 3)}, {0xE9, Rows(7, 5)}, {0x263A, Rows(9, 1)}}));
  const auto run =
      testing::RunConvertWith({"font", (dir.path() / "cells.bdf").string(),
                               (dir.path() / "medieval.fnt").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // The total is the 256 codes less the three that stay blank: 0, the space and 255.
  EXPECT_NE(run.out.find("3 of 253 characters"), std::string::npos) << run.out;

  // The display reads the converted file from the same directory, so the checks that follow cover
  // the show's own loader as well as the converter's output.
  testing::TestDisplay t(dir.path());
  t.font.LoadFont("medieval.fnt");
  const FontTable& glyphs = t.font.Glyphs();
  auto glyph = [&](int code) {
    return std::vector<std::uint8_t>(glyphs.begin() + 16 * code,
                                     glyphs.begin() + 16 * code + 16);
  };
  EXPECT_EQ(glyph('A'), AsBytes(Rows(1, 3)));
  EXPECT_EQ(glyph(0x82), AsBytes(Rows(7, 5)));  // é
  EXPECT_EQ(glyph(1), AsBytes(Rows(9, 1)));     // the smiling face
  // What the font lacks keeps the built-in glyph; 0, the space and 255 are
  // blank.
  EXPECT_EQ(glyph('B'),
            std::vector<std::uint8_t>(kRomFontTable.begin() + 16 * 'B',
                                      kRomFontTable.begin() + 16 * 'B' + 16));
  for (int blank : {0, 32, 255})
    EXPECT_EQ(glyph(blank), std::vector<std::uint8_t>(16, 0));
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "medieval.fnt");
  // 256 codes of 32 bytes each: 16 rows of glyph, then 16 bytes that have to be zero, as the next
  // check shows for 'A'.
  ASSERT_EQ(file.size(), 8192u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 32 * 'A' + 16,
                                      file.begin() + 32 * 'A' + 32),
            std::vector<std::uint8_t>(16, 0));
}

// Covers both ways a PSF glyph gets its code. With a Unicode table the glyph goes where its
// character is in code page 437; without one its index is the code.
TEST(FontConverterTest, PsfGlyphsFollowTheirUnicodeTableOrTheirPlaces) {
  TempDir dir;
  dir.Write("table.psf", testing::Psf2Font(true));
  convert::Report report;
  const convert::GlyphTable mapped =
      convert::FontConverter({}).Convert(dir.path() / "table.psf", report);
  EXPECT_EQ(Glyph(mapped, 'A'), std::vector<std::uint8_t>(16, 0x18));
  EXPECT_EQ(Glyph(mapped, 0x82), std::vector<std::uint8_t>(16, 0x81));

  // Version 1, 8 rows, no table: glyph n is code n, centred in 16 rows.
  std::vector<std::uint8_t> psf1 = {0x36, 0x04, 0, 8};
  for (int g = 0; g < 256; ++g)
    psf1.insert(psf1.end(), 8, static_cast<std::uint8_t>(g));
  dir.Write("plain.psf", psf1);
  const convert::GlyphTable placed =
      convert::FontConverter({}).Convert(dir.path() / "plain.psf", report);
  std::vector<std::uint8_t> b(16, 0);
  // An 8-row glyph in a 16-row cell leaves (16 - 8) / 2 = 4 blank rows above and below, so its ink
  // fills rows 4 to 11. Glyph n was filled with the byte n, hence 'B' as the row value.
  std::fill(b.begin() + 4, b.begin() + 12, 'B');
  EXPECT_EQ(Glyph(placed, 'B'), b);
}

// FreeType gives a BDF glyph that has a size but no bitmap rows a bitmap
// without a buffer: the glyph is there, and blank.
TEST(FontConverterTest, ABdfGlyphWithoutRowsIsBlank) {
  std::string font = testing::BdfFont({{'A', Rows(1, 3)}, {'B', Rows(2, 5)}});
  // The search starts at the record of character 65, since the font's other glyph has a BBX line
  // too. Everything from there up to ENDCHAR is replaced, which drops the BITMAP line and its rows
  // but keeps the record well closed.
  const std::size_t a = font.find("BBX", font.find("STARTCHAR u65"));
  font.replace(a, font.find("ENDCHAR", a) - a, "BBX 8 1 0 0\n");
  TempDir dir;
  dir.Write("rowless.bdf", font);
  convert::Report report;
  const convert::GlyphTable glyphs =
      convert::FontConverter({}).Convert(dir.path() / "rowless.bdf", report);
  EXPECT_EQ(Glyph(glyphs, 'A'), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(Glyph(glyphs, 'B'), AsBytes(Rows(2, 5)));
  ASSERT_FALSE(report.notes.empty());
  // The blank 'A' still counts as a character the font has: 2, not 1. That sets it apart from a
  // missing character, which would keep the built-in glyph.
  EXPECT_NE(report.notes.back().find("2 of 253 characters"), std::string::npos);
}

// Each case spoils one thing in a font that is otherwise whole, so the message can be tied to that
// one cause. The offsets in the messages count from the start of the file and point at the first
// byte of the broken character: byte 67 is changed, and 66 is reported.
TEST(FontConverterTest, DamagedOrOversizedPsfIsRefused) {
  std::vector<std::uint8_t> cut = testing::Psf2Font(false);
  cut.resize(40);
  std::vector<std::uint8_t> many = testing::Psf2Font(false);
  // The glyph count is little-endian at bytes 16 to 19, so FF in byte 18 stands for 255 * 65536 =
  // 16,711,680 glyphs, far more than the file holds.
  many[18] = 0xFF;  // 16 million glyphs
  std::vector<std::uint8_t> wide = testing::Psf2Font(false);
  wide[28] = 9;  // 9 columns, 2 bytes a row, not 16 bytes a glyph
  std::vector<std::uint8_t> bad_table = testing::Psf2Font(true);
  bad_table[67] = 0x28;  // C3 28: the é of glyph 1 broken
  std::vector<std::uint8_t> cut_table = testing::Psf2Font(true);
  cut_table.pop_back();
  cut_table.pop_back();  // the table ends inside a character
  std::vector<std::uint8_t> tall = {0x36, 0x04, 0, 20};
  // All 256 glyphs of 20 bytes are present, so the height is the only ground for refusing this
  // font.
  tall.resize(4 + 256 * 20, 0xFF);
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {cut, "is a damaged PSF font"},
      {many, "is a damaged PSF font"},
      {wide, "is a damaged PSF font"},
      {tall, "has 8x20 glyphs; the show's cell is 8x16"},
      {{0x36, 0x04, 0, 0}, "is a damaged PSF font"},
      {bad_table,
       "is a damaged PSF font: its Unicode table is not UTF-8 at offset 66 "
       "(byte C3)"},
      {cut_table,
       "is a damaged PSF font: its Unicode table is not UTF-8 at offset 70 "
       "(byte CC)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("f.psf", c.bytes);
    const auto run =
        testing::RunConvertWith({"font", (dir.path() / "f.psf").string(),
                                 (dir.path() / "f.fnt").string()});
    EXPECT_EQ(run.code, 65) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The directory is new for each case, so a list with just the input proves that a refused font
    // leaves neither an output file nor a temporary one.
    EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"f.psf"});
  }
}

// Converts at the automatic size first, then at size 9 to show that --size takes over. The
// expected 205 characters are the 253 less the 48 codes from B0 to DF, which are not taken from
// the font.
TEST(FontConverterTest, OutlineFontFillsTheCellAndSizeOverrides) {
  if (!std::filesystem::exists(kDejaVuMono))
    GTEST_SKIP() << "fonts-dejavu-core is missing";
  TempDir dir;
  const auto run = testing::RunConvertWith(
      {"font", kDejaVuMono, (dir.path() / "m.fnt").string(), "--sheet",
       (dir.path() / "sheet.png").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("205 of 253 characters"), std::string::npos)
      << run.out;
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "m.fnt");
  // Shades, box drawing and blocks stay the built-in ones.
  for (int code = 0xB0; code <= 0xDF; ++code) {
    // The same row is at 32 * code in the file and at 16 * code in the built-in table.
    for (int row = 0; row < 16; ++row)
      ASSERT_EQ(file[32 * code + row], kRomFontTable[16 * code + row]) << code;
  }
  // Gives the first and last rows with ink, both counted from 0 and both included. A blank glyph
  // gives {-1, -1}, which is why a first row of at least 0 serves below as the test for having any
  // ink.
  auto ink_rows = [&](const std::vector<std::uint8_t>& f, int code) {
    std::pair<int, int> rows{-1, -1};
    for (int r = 0; r < 16; ++r) {
      if (f[32 * code + r] == 0) continue;
      if (rows.first < 0) rows.first = r;
      rows.second = r;
    }
    return rows;
  };
  for (int code = '!'; code <= '~'; ++code)
    EXPECT_GE(ink_rows(file, code).first, 0) << code;
  // Letters share a baseline; descenders go below it, inside the cell.
  EXPECT_EQ(ink_rows(file, 'x').second, ink_rows(file, 'H').second);
  // Compared with 'x' and not with a fixed row, so the check holds wherever the chosen size puts
  // the baseline.
  EXPECT_GT(ink_rows(file, 'g').second, ink_rows(file, 'x').second);
  EXPECT_LE(ink_rows(file, 'g').second, 15);
  const int tall = ink_rows(file, 'H').second - ink_rows(file, 'H').first;

  ASSERT_EQ(
      testing::RunConvertWith(
          {"font", kDejaVuMono, (dir.path() / "s.fnt").string(), "--size", "9"})
          .code,
      0);
  const std::vector<std::uint8_t> small =
      testing::FileBytes(dir.path() / "s.fnt");
  EXPECT_LT(ink_rows(small, 'H').second - ink_rows(small, 'H').first, tall);

  const auto sheet = testing::ReadIndexedPng(dir.path() / "sheet.png");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width, 435);
  EXPECT_EQ(sheet->height, 819);
}

// Reads n bytes as a big-endian number, the byte order of sfnt fonts: 01 02 gives 0x0102 = 258.
// The result holds 32 bits, so n is at most 4, and the bytes have to lie inside the vector.
std::uint32_t Be(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | b[at + i];
  return value;
}

// The counterpart of Be for four bytes, highest first; it overwrites in place and does not grow
// the vector.
void PutBe32(std::vector<std::uint8_t>& b, std::size_t at,
             std::uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = (value >> (24 - 8 * i)) & 0xFF;
}

// An sfnt font's table directory: each table's tag, offset and length.
struct Table {
  std::string tag;
  std::size_t offset;
  std::size_t length;
  std::size_t record;  // where its record is in the directory
};

// The directory starts after a 12-byte header whose bytes 4 and 5 hold the table count. Each
// 16-byte record is tag, checksum, offset and length, four bytes apiece, so the offset is at
// record + 8 and the length at record + 12.
std::vector<Table> Tables(const std::vector<std::uint8_t>& font) {
  std::vector<Table> tables;
  for (std::size_t i = 0; i < Be(font, 4, 2); ++i) {
    const std::size_t record = 12 + 16 * i;
    tables.push_back(
        {std::string(font.begin() + record, font.begin() + record + 4),
         Be(font, record + 8, 4), Be(font, record + 12, 4), record});
  }
  return tables;
}

// The tag has to be present, since the search result is dereferenced as it is. The reference
// points into `tables`, so that vector has to outlive it; on a temporary, only a value copied out
// in the same expression may be kept.
const Table& Find(const std::vector<Table>& tables, const std::string& tag) {
  return *std::find_if(tables.begin(), tables.end(),
                       [&](const Table& t) { return t.tag == tag; });
}

// The same font with its glyf table moved to the end of the file, as many
// fonts have it; a file cut there keeps every other table.
std::vector<std::uint8_t> GlyphsLast(const std::vector<std::uint8_t>& font) {
  std::vector<Table> tables = Tables(font);
  // Only the order in which the data is copied changes. The directory's records stay in their
  // places, because each Table remembers its own record; the stable form keeps the other tables in
  // their old order.
  std::stable_partition(tables.begin(), tables.end(),
                        [](const Table& t) { return t.tag != "glyf"; });
  std::vector<std::uint8_t> out(font.begin(),
                                font.begin() + 12 + 16 * tables.size());
  for (const Table& t : tables) {
    // Rounds the end up to a multiple of four, as sfnt tables are aligned: 5 becomes 8, and 8
    // stays 8. It has to come before the new offset is written, which is taken from the padded
    // size.
    out.resize((out.size() + 3) / 4 * 4, 0);
    PutBe32(out, t.record + 8, static_cast<std::uint32_t>(out.size()));
    out.insert(out.end(), font.begin() + t.offset,
               font.begin() + t.offset + t.length);
  }
  return out;
}

// The font with every other outline glyph's first contour ending at point
// 65534, far past its data: FreeType cannot load those.
std::vector<std::uint8_t> BadOutlines(std::vector<std::uint8_t> font) {
  const std::vector<Table> tables = Tables(font);
  const Table& loca = Find(tables, "loca");
  const std::size_t glyf = Find(tables, "glyf").offset;
  // The field at byte 50 of head tells how loca stores its offsets: 0 means two bytes holding half
  // the offset, hence the factor 2 below, and otherwise four bytes holding the offset itself.
  const bool long_loca = Be(font, Find(tables, "head").offset + 50, 2) != 0;
  const int size = long_loca ? 4 : 2;
  int outlines = 0;
  // An entry and the one after it bound a glyph's data, so loca has one entry more than there are
  // glyphs and the loop stops while two entries can still be read.
  for (std::size_t at = loca.offset; at + 2 * size <= loca.offset + loca.length;
       at += size) {
    const std::size_t glyph = glyf + Be(font, at, size) * (long_loca ? 1 : 2);
    const std::size_t next =
        glyf + Be(font, at + size, size) * (long_loca ? 1 : 2);
    // The count is signed: a composite glyph has a negative one, which without the cast would look
    // like a huge number of contours.
    const auto contours = static_cast<std::int16_t>(Be(font, glyph, 2));
    // The order of the tests matters: empty and composite glyphs drop out before the counter
    // moves, so it counts simple outlines only. The first, third and fifth stay whole; the second,
    // fourth and sixth are damaged.
    if (next < glyph + 12 || contours <= 0 || ++outlines % 2) continue;
    // A glyph's header is 10 bytes, the contour count and four bounds, so bytes 10 and 11 are the
    // end point of its first contour; FF FE is 65534.
    font[glyph + 10] = 0xFF;
    font[glyph + 11] = 0xFE;
  }
  return font;
}

// Cut short or damaged, the outline font is refused, naming the file; its
// tables in another order, it converts as it is.
TEST(FontConverterTest, TruncatedOrDamagedOutlineFontIsRefused) {
  if (!std::filesystem::exists(kDejaVuMono))
    GTEST_SKIP() << "fonts-dejavu-core is missing";
  const std::vector<std::uint8_t> font = testing::FileBytes(kDejaVuMono);
  const std::vector<std::uint8_t> last = GlyphsLast(font);
  const std::size_t glyf = Find(Tables(last), "glyf").offset;
  auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t size) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + size);
  };
  const std::string blank =
      " is a damaged font: its letters and digits are "
      "all blank";
  const std::string no_font =
      " is not a font (TrueType, OpenType, BDF, PCF or PSF)";
  // A cut through the directory or the middle of the file leaves no usable font. With glyf last, a
  // cut inside it leaves a font that opens but draws nothing, and one missing byte has to be
  // reported just like the whole table missing.
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {cut(font, 100), no_font},
      {cut(font, font.size() / 2), no_font},
      {cut(last, glyf), blank},
      {cut(last, glyf + 5000), blank},
      {cut(last, last.size() - 1), blank},
      {BadOutlines(font),
       " is a damaged font: FreeType cannot draw its \"1\" ("},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("f.ttf", c.bytes);
    const auto run =
        testing::RunConvertWith({"font", (dir.path() / "f.ttf").string(),
                                 (dir.path() / "f.fnt").string()});
    EXPECT_EQ(run.code, 65) << c.bytes.size();
    EXPECT_NE(run.err.find("yule-convert: " + (dir.path() / "f.ttf").string() +
                           c.message),
              std::string::npos)
        << run.err;
    EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"f.ttf"});
  }

  TempDir dir;
  dir.Write("last.ttf", last);
  ASSERT_EQ(testing::RunConvertWith(
                {"font", kDejaVuMono, (dir.path() / "a.fnt").string()})
                .code,
            0);
  const auto reordered =
      testing::RunConvertWith({"font", (dir.path() / "last.ttf").string(),
                               (dir.path() / "b.fnt").string()});
  ASSERT_EQ(reordered.code, 0) << reordered.err;
  // Table order must not affect the result, so the two files have to match byte for byte. This
  // also shows that GlyphsLast yields a sound font and that the cuts alone cause the refusals
  // above.
  EXPECT_EQ(testing::FileBytes(dir.path() / "b.fnt"),
            testing::FileBytes(dir.path() / "a.fnt"));
}

// A size over the cell's says which glyphs it cuts, in one line; the
// greeting takes the size too.
TEST(FontConverterTest, ASizeOverTheCellSaysWhatItCuts) {
  if (!std::filesystem::exists(kDejaVuMono))
    GTEST_SKIP() << "fonts-dejavu-core is missing";
  TempDir dir;
  const auto big = testing::RunConvertWith(
      {"font", kDejaVuMono, (dir.path() / "b.fnt").string(), "--size", "24"});
  ASSERT_EQ(big.code, 0) << big.err;
  const std::string warning =
      "yule-convert: warning: " + std::string(kDejaVuMono) + ": ";
  const std::size_t at = big.err.find(warning);
  ASSERT_NE(at, std::string::npos) << big.err;
  EXPECT_NE(big.err.find(" glyphs do not fit the 8x16 cell and are cut: ", at),
            std::string::npos)
      << big.err;
  // Searching again from just past the first match finds any second warning for this font.
  EXPECT_EQ(big.err.find(warning, at + 1), std::string::npos) << "one line";
  const auto fitting = testing::RunConvertWith(
      {"font", kDejaVuMono, (dir.path() / "f.fnt").string(), "--size", "9"});
  EXPECT_EQ(fitting.err.find("do not fit"), std::string::npos) << fitting.err;

  testing::WriteRgbPng(dir.path() / "p.png", 320, 200, [](int x, int y) {
    return testing::Rgb{static_cast<std::uint8_t>(x), 0,
                        static_cast<std::uint8_t>(y)};
  });
  const auto greeting = testing::RunConvertWith(
      {"greeting", (dir.path() / "g").string(), "--picture",
       (dir.path() / "p.png").string(), "--font", kDejaVuMono, "--size", "24",
       "--data", testing::DataDir().string()});
  ASSERT_EQ(greeting.code, 0) << greeting.err;
  // Both commands were given the same font and size, so the greeting's font file has to equal the
  // one from the font command.
  EXPECT_EQ(testing::FileBytes(dir.path() / "g" / "medieval.fnt"),
            testing::FileBytes(dir.path() / "b.fnt"));
}

// With descenders down to row 15 the line above covers rows 0 to 3: an
// accented capital that reaches them starts on row 5, its most alike rows
// merged (the runs of equal ones here), and what hangs below stays.
TEST(FontConverterTest, AnAccentedCapitalThatTheLineAboveCoversIsSquashed) {
  const std::vector<int> a = {0,    0,    0,    0x18, 0x24, 0x24, 0x24, 0x24,
                              0x7E, 0x42, 0x42, 0x42, 0x42, 0,    0,    0};
  std::vector<int> a_dots = a;
  a_dots[0] = a_dots[1] = 0x66;
  const std::vector<int> c = {0,    0,    0x3C, 0x42, 0x40, 0x40, 0x40, 0x40,
                              0x40, 0x40, 0x40, 0x42, 0x3C, 0,    0,    0};
  std::vector<int> c_cedilla = c;
  c_cedilla[13] = 0x08;
  c_cedilla[14] = 0x30;
  // This 'g' has ink in row 15 alone, which makes it the descender that reaches furthest down and
  // so sets how much of the next line is covered.
  std::vector<int> g(16, 0);
  g[15] = 0x3C;
  TempDir dir;
  dir.Write(
      "cells.bdf",
      testing::BdfFont(
          {{'A', a}, {0xC4, a_dots}, {'C', c}, {0xC7, c_cedilla}, {'g', g}}));
  convert::Report report;
  const convert::GlyphTable glyphs =
      convert::FontConverter({}).Convert(dir.path() / "cells.bdf", report);
  // The ink of Ä spans rows 0 to 12, 13 rows, and has to fit rows 5 to 12, 8 rows, so five go: the
  // four rows of 0x24 become one and the four of 0x42 become two. The dots, the gap below them and
  // the crossbar survive.
  EXPECT_EQ(Glyph(glyphs, 0x8E), AsBytes({0, 0, 0, 0, 0, 0x66, 0x66, 0, 0x18,
                                          0x24, 0x7E, 0x42, 0x42, 0, 0, 0}));
  // The body of Ç spans rows 2 to 12, 11 rows for 8 places, so the seven rows of 0x40 shrink to
  // four. The cedilla in rows 13 and 14 lies below the baseline and does not move.
  EXPECT_EQ(Glyph(glyphs, 0x80),
            AsBytes({0, 0, 0, 0, 0, 0x3C, 0x42, 0x40, 0x40, 0x40, 0x40, 0x42,
                     0x3C, 0x08, 0x30, 0}));
  // Letters without an accent are left alone, even 'C', whose ink starts on row 2 and so inside
  // the covered rows.
  EXPECT_EQ(Glyph(glyphs, 'A'), AsBytes(a));
  EXPECT_EQ(Glyph(glyphs, 'C'), AsBytes(c));
  ASSERT_GE(report.notes.size(), 2u);
  // The count of characters comes last in the notes, so this one is next to last. The list follows
  // code page order, and É, Ö, Ü and Ñ are in it although this font lacks them: the built-in
  // glyphs that stand in are squashed too.
  EXPECT_NE(report.notes[report.notes.size() - 2].find(
                ": \xC3\x87\xC3\x84\xC3\x89\xC3\x96\xC3\x9C\xC3\x91 "
                "squashed"),
            std::string::npos)
      << report.notes[report.notes.size() - 2];
}

// The first letter page as the viewer draws it with the font in `dir`.
Page LetterPage(const TempDir& dir, const std::string& letter) {
  dir.Write("LETTER.TXT", letter);
  return testing::RenderedLetterPage(dir.path());
}

// The first and last rows with ink in columns [left, left + 8).
std::pair<int, int> InkRows(const Page& page, int left) {
  std::pair<int, int> rows{-1, -1};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (page[y * kScreenWidth + x] == 0) continue;
      if (rows.first < 0) rows.first = y;
      rows.second = y;
    }
  }
  return rows;
}

// Under a line of descenders, the marks of Ä Å É Ö Ü Ñ show whole, a blank
// row below that line's ink, in the show's own font and in a converted one.
TEST(FontConverterTest, AccentedCapitalsKeepTheirMarksUnderALineOfText) {
  // Code page 437 bytes, in the same order as their plain letters in `bases`. `above` has as many
  // characters, so each capital has a descender right over it.
  const std::string capitals = "\x8E\x8F\x90\x99\x9A\xA5";
  const std::string bases = "AAEOUN";
  const std::string above = "gjpqyg";
  TempDir own;
  own.CopyData({"medieval.fnt"});
  TempDir converted;
  if (std::filesystem::exists(kDejaVuMono)) {
    ASSERT_EQ(
        testing::RunConvertWith(
            {"font", kDejaVuMono, (converted.path() / "medieval.fnt").string()})
            .code,
        0);
  }
  for (const TempDir* dir : {&own, &converted}) {
    if (!std::filesystem::exists(dir->path() / "medieval.fnt")) continue;
    // Four pages separate the effects: both lines together, the descenders alone, the capitals
    // alone on the second line, and their plain letters there. The empty first line keeps the
    // second at the same height on each page.
    const Page both = LetterPage(*dir, above + "\r\n" + capitals + "\r\n");
    const Page line_above = LetterPage(*dir, above + "\r\n");
    const Page alone = LetterPage(*dir, "\r\n" + capitals + "\r\n");
    const Page plain = LetterPage(*dir, "\r\n" + bases + "\r\n");
    for (std::size_t i = 0; i < capitals.size(); ++i) {
      const int left =
          LetterViewer::kLeft + Font::kAdvance * static_cast<int>(i);
      const int top = InkRows(alone, left).first;
      // The +2 demands one blank row between: with the descender's last ink on row 20, the capital
      // may start on row 22 at the earliest.
      EXPECT_GE(top, InkRows(line_above, left).second + 2) << i;
      // From its top down the capital is not its letter: its mark shows (a
      // ring's top rows may look like the apex of an A).
      const int letter_top = InkRows(plain, left).first;
      bool mark = false;
      for (int y = 0; y <= InkRows(alone, left).second - top; ++y) {
        for (int x = left; x < left + 8; ++x) {
          // The two glyphs are laid top to top, since the marked one may start higher or be
          // squashed; a single differing pixel is enough.
          mark |= alone[(top + y) * kScreenWidth + x] !=
                  plain[(letter_top + y) * kScreenWidth + x];
        }
      }
      EXPECT_TRUE(mark) << i;
      // Drawn last, every pixel of it shows.
      for (int y = top; y < top + 16; ++y) {
        for (int x = left; x < left + 8; ++x) {
          const int at = y * kScreenWidth + x;
          // Only the capital's own lit pixels are compared, as descenders may show through where
          // it is blank.
          if (alone[at] != 0) {
            EXPECT_EQ(both[at], alone[at]) << i;
          }
        }
      }
    }
  }
}

// The lit pixels of "a" to "z", on average.
double Ink(const convert::GlyphTable& glyphs) {
  return convert::LookOf(glyphs).ink;
}

// At the automatic size DejaVu Sans cuts none of a German and Polish
// letter's characters and comes near the show's font's x-height and ink;
// its Bold is drawn no smaller.
TEST(FontSizeTest, TheAutomaticSizeLooksLikeTheShowsFont) {
  if (!std::filesystem::exists(kDejaVuSans) ||
      !std::filesystem::exists(kDejaVuBold))
    GTEST_SKIP() << "fonts-dejavu-core is missing";
  TempDir dir;
  dir.Write("letter.txt",
            "Zażółć gęślą jaźń, ŁÓDŹ. Äpfel, Öfen, Übermut, ß. Familie\n");
  const convert::FontLook show = convert::LookOf(*convert::GlyphsOfFontFile(
      testing::FileBytes(testing::DataDir() / "medieval.fnt")));
  EXPECT_EQ(show.x_height, 7);
  int regular_cap_height = 0;
  for (const char* font : {kDejaVuSans, kDejaVuBold}) {
    const std::string out = (dir.path() / "g").string();
    // Both fonts are converted into the same directory, so it is emptied first; otherwise the
    // first font's file could pass for the second's.
    std::filesystem::remove_all(out);
    const auto run = testing::RunConvertWith(
        {"greeting", out, "--letter", (dir.path() / "letter.txt").string(),
         "--font", font, "--data", testing::DataDir().string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // What is cut is none of the letter's.
    if (!run.err.empty()) {
      EXPECT_NE(run.err.find(" are cut, none of them in the texts: "),
                std::string::npos)
          << run.err;
    }
    const convert::GlyphTable glyphs = *convert::GlyphsOfFontFile(
        testing::FileBytes(dir.path() / "g" / "medieval.fnt"));
    EXPECT_EQ(convert::LookOf(glyphs).x_height, show.x_height) << font;
    EXPECT_NEAR(Ink(glyphs), show.ink, 0.15 * show.ink) << font;
    const std::vector<std::uint8_t> h = Glyph(glyphs, 'H');
    // base() of the reverse search points one past the last row with ink, so the difference counts
    // both ends: ink in rows 3 to 11 gives 12 - 3 = 9.
    const int cap_height = static_cast<int>(
        std::find_if(h.rbegin(), h.rend(), [](int row) { return row; }).base() -
        std::find_if(h.begin(), h.end(), [](int row) { return row; }));
    // The height starts at 0, so Regular passes at once, and Bold is then held to Regular's
    // height. This relies on Regular being first in the list.
    EXPECT_GE(cap_height, regular_cap_height) << font;
    regular_cap_height = cap_height;
  }
  EXPECT_EQ(regular_cap_height, 9);  // Bold's, as Regular's
}

// --weight adds ink; --squeeze narrows a size's M and W into the cell; the
// cut warning names the texts' characters first, all of them.
TEST(FontSizeTest, WeightAndSqueezeAtASizeGiven) {
  if (!std::filesystem::exists(kDejaVuSans))
    GTEST_SKIP() << "fonts-dejavu-core is missing";
  TempDir dir;
  // Each call overwrites f.fnt and reads it back at once, so the results stay independent. The
  // variable does not hide the namespace of the same name, because a name before :: is looked up
  // among namespaces and types only.
  auto convert = [&](const std::vector<std::string>& more) {
    std::vector<std::string> args = {"font", kDejaVuSans,
                                     (dir.path() / "f.fnt").string()};
    args.insert(args.end(), more.begin(), more.end());
    const auto run = testing::RunConvertWith(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return std::pair{run.err, *convert::GlyphsOfFontFile(
                                  testing::FileBytes(dir.path() / "f.fnt"))};
  };
  const auto [plain_err, plain] = convert({"--size", "12"});
  // The 26 are the 7 characters before the semicolon and the 19 after it. Matching up to the
  // line's end proves that the list is not shortened.
  EXPECT_NE(plain_err.find(": 26 glyphs do not fit the 8x16 cell and are "
                           "cut: % @ W m w Æ æ; not letters or ASCII: ¼ ½ Φ ₧ "
                           "← → ↔ ■ ▬ ▲ ▼ ◄ ○ ◙ ☺ ☻ ☼ ♂ ♥\n"),
            std::string::npos)
      << plain_err;
  const auto [heavy_err, heavy] = convert({"--size", "12", "--weight", "4"});
  // Ink is an average for one letter, so the heavier weight has to add more than five pixels to a
  // typical small letter.
  EXPECT_GT(Ink(heavy), Ink(plain) + 5);
  const auto [narrow_err, narrow] = convert({"--size", "12", "--squeeze"});
  EXPECT_NE(narrow_err.find(": 1 glyph does not fit the 8x16 cell and is cut, "
                            "none of them letters or ASCII: ₧\n"),
            std::string::npos)
      << narrow_err;
  // Bit 0 is the rightmost column. Keeping it clear in row 8 shows that the narrowed letters end
  // inside the cell and do not touch its right edge there.
  for (const int code : {'M', 'W'})
    EXPECT_EQ(Glyph(narrow, code)[8] & 0x01, 0) << code;
}

}  // namespace
}  // namespace yule
