// Fonts as people have them: gzip'd, in a charset other than Unicode, and
// the options that such a font cannot take.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "convert/font_converter.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::Gzip;
using testing::TempDir;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The fixture's BDF font with another charset; none for an empty registry.
std::string BdfIn(const std::string& registry, const std::string& encoding,
                  const std::vector<std::pair<int, std::vector<int>>>& glyphs) {
  // Replacing at a position that find did not return throws std::out_of_range, so if the fixture's
  // header lines ever change, these tests fail loudly instead of quietly converting a Unicode
  // font.
  std::string font = testing::BdfFont(glyphs);
  const std::string unicode =
      "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n";
  const std::string charset =
      registry.empty() ? ""
                       : "CHARSET_REGISTRY \"" + registry +
                             "\"\nCHARSET_ENCODING \"" + encoding + "\"\n";
  // The two charset lines are swapped as one block, so the new lines, or nothing at all, stand
  // exactly where the old ones stood among the font's properties.
  font.replace(font.find(unicode), unicode.size(), charset);
  // Without the two charset lines the font has two properties fewer, and the count in its header
  // has to agree, or the font would be malformed in a second way. The 17 is the length of
  // "STARTPROPERTIES 4".
  if (registry.empty())
    font.replace(font.find("STARTPROPERTIES 4"), 17, "STARTPROPERTIES 2");
  return font;
}

// Converts in the test's own process with default options and drops the report. The tests use the
// result both as the value under test and as the expectation for a command-line run.
convert::GlyphTable Convert(const std::vector<std::uint8_t>& bytes) {
  convert::Report report;
  return convert::FontConverter({}).ConvertBytes(bytes, "f", report);
}

TEST(FontEncodingsTest, AGzipdFontConvertsAsItsUnpackedOne) {
  const std::vector<std::uint8_t> psf = testing::Psf2Font(true);
  const std::vector<std::uint8_t> bdf =
      Bytes(testing::BdfFont({{'A', std::vector(16, 0x3C)}}));
  // The gzip format lets a file hold several members, which unpack to their contents joined. The
  // PSF font is split at byte 40, so a reader that stops after the first member would see 40 bytes
  // and no more.
  std::vector<std::uint8_t> two_members = Gzip({psf.begin(), psf.begin() + 40});
  const std::vector<std::uint8_t> rest = Gzip({psf.begin() + 40, psf.end()});
  two_members.insert(two_members.end(), rest.begin(), rest.end());
  const struct {
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> gzipped;
  } cases[] = {{psf, Gzip(psf)}, {bdf, Gzip(bdf)}, {psf, two_members}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("f.gz", c.gzipped);
    const auto run =
        testing::RunConvertWith({"font", (dir.path() / "f.gz").string(),
                                 (dir.path() / "f.fnt").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The packed font goes through the command and a file, the plain one through the converter
    // directly; equal bytes show that unpacking adds and loses nothing.
    EXPECT_EQ(testing::FileBytes(dir.path() / "f.fnt"),
              convert::FontFileBytes(Convert(c.plain)));
  }
}

TEST(FontEncodingsTest, ADamagedOrOverlongGzipIsRefused) {
  std::vector<std::uint8_t> cut = Gzip(testing::Psf2Font(true));
  // A gzip member ends in an eight-byte trailer, so dropping ten bytes takes the trailer and the
  // last two bytes of the compressed data.
  cut.resize(cut.size() - 10);
  std::vector<std::uint8_t> trailing = Gzip(testing::Psf2Font(true));
  // The extra bytes follow a complete member and begin like the header of another, but a gzip
  // header takes at least ten bytes and there are six. They must count as damage, not be ignored
  // as padding.
  trailing.insert(trailing.end(), {0x1F, 0x8B, 0x08, 0, 1, 2});
  // The last case unpacks to 16777217 zero bytes, one more than 16 MiB, yet stays small when
  // packed. The limit therefore has to apply to the unpacked size.
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {cut, "f.gz is a damaged or cut-short gzip file"},
      {trailing, "f.gz is a damaged or cut-short gzip file"},
      {Gzip(std::vector<std::uint8_t>((std::size_t{16} << 20) + 1, 0)),
       "f.gz unpacks to more than 16 MiB"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("f.gz", c.bytes);
    const auto run = testing::RunConvertWith(
        {"font", (dir.path() / "f.gz").string(), "f.fnt"});
    EXPECT_EQ(run.code, 65) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"f.gz"});
  }
}

// A font in a charset converts as the same glyphs at their Unicode
// characters do: each in the code page 437 cell of its character, and one
// without a cell nowhere, ł (B3 in ISO 8859-2) and Ё (B3 in KOI8-R) not in
// 437's B3, the box drawing │.
TEST(FontEncodingsTest, ABitmapFontsCharsetPutsEachGlyphInItsCell) {
  constexpr int kNowhere = -1;
  // One glyph under its three numberings: its code in the font's own charset, its Unicode
  // character, and its cell in the converted table. In ISO 8859-2, ü is FC in the font and lands
  // in cell 81.
  struct Glyph {
    int font_code;
    char32_t character;
    int cell;
  };
  const struct {
    std::string registry;
    std::string encoding;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {"ISO8859",
       "2",
       {{'A', U'A', 'A'},
        {0xFC, U'ü', 0x81},
        {0xFA, U'ú', 0xA3},
        {0xDF, U'ß', 0xE1},
        {0xB3, U'ł', kNowhere}}},
      {"KOI8",
       "R",
       {{'A', U'A', 'A'},
        {0x80, U'─', 0xC4},
        {0x9C, U'°', 0xF8},
        {0xB3, U'Ё', kNowhere},
        {0xC1, U'а', kNowhere}}},
      {"Microsoft",
       "CP1251",
       {{'A', U'A', 'A'}, {0xB0, U'°', 0xF8}, {0xE0, U'а', kNowhere}}},
      {"ISO8859", "1", {{'A', U'A', 'A'}, {0xFC, U'ü', 0x81}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, std::vector<int>>> in_charset;
    std::vector<std::pair<int, std::vector<int>>> in_unicode;
    // Each glyph is filled with its own row pattern, 0x11, 0x33, 0x55 and so on, so a glyph in the
    // wrong cell is recognisable. Eight glyphs reach 0xFF; a ninth in one case would no longer fit
    // a byte.
    int ink = 0x11;
    for (const Glyph& glyph : c.glyphs) {
      in_charset.emplace_back(glyph.font_code, std::vector(16, ink));
      // A glyph without a cell is left out of the Unicode font, but the ink still steps on below,
      // so that the glyphs after it have the same pattern in both fonts.
      if (glyph.cell != kNowhere)
        in_unicode.emplace_back(glyph.character, std::vector(16, ink));
      ink += 0x22;
    }
    const convert::GlyphTable converted =
        Convert(Bytes(BdfIn(c.registry, c.encoding, in_charset)));
    // Comparing whole tables also covers the cells no glyph was meant for: ł drawn into cell B3
    // would differ here, though the loop below skips it.
    EXPECT_EQ(converted, Convert(Bytes(testing::BdfFont(in_unicode))))
        << c.registry << "-" << c.encoding;
    // The ink starts over and steps in the same order as before. This pass checks against fixed
    // cell numbers, so two conversions that are wrong in the same way do not pass.
    ink = 0x11;
    for (const Glyph& glyph : c.glyphs) {
      if (glyph.cell != kNowhere) {
        // A cell is 16 bytes, one for each row, so cell 0x81 is bytes 2064 to 2079 of the table.
        EXPECT_EQ(std::vector(converted.begin() + 16 * glyph.cell,
                              converted.begin() + 16 * glyph.cell + 16),
                  std::vector<std::uint8_t>(16, ink))
            << c.registry << "-" << c.encoding << " " << glyph.font_code;
      }
      ink += 0x22;
    }
  }
}

// A font in code page 437 itself keeps every cell where it is, the
// pictures of the low codes included.
TEST(FontEncodingsTest, ACodePage437FontKeepsItsCells) {
  const std::vector<std::pair<int, std::vector<int>>> glyphs = {
      {0x01, std::vector(16, 0x7E)}, {0x81, std::vector(16, 0x66)}};
  // The same charset under two spellings, IBM-CP437 and IBM437-0; both must be recognised.
  for (const auto& [registry, encoding] :
       {std::pair<std::string, std::string>{"IBM", "CP437"}, {"IBM437", "0"}}) {
    const convert::GlyphTable converted =
        Convert(Bytes(BdfIn(registry, encoding, glyphs)));
    for (const auto& [cell, rows] : glyphs) {
      // Widened to int because the glyph rows are given as int, and vectors of different element
      // types do not compare.
      EXPECT_EQ(std::vector<int>(converted.begin() + 16 * cell,
                                 converted.begin() + 16 * cell + 16),
                rows)
          << registry << "-" << encoding << " " << cell;
    }
  }
}

TEST(FontEncodingsTest, WhatAFontCannotTakeIsRefused) {
  TempDir dir;
  const std::vector<std::pair<int, std::vector<int>>> a = {
      {'A', std::vector(16, 0x3C)}};
  dir.Write("symbols.bdf", BdfIn("Sun", "FontSpecific", a));
  dir.Write("unnamed.bdf", BdfIn("", "", a));
  dir.Write("f.bdf", testing::BdfFont(a));
  dir.Write("f.psf", testing::Psf2Font(true));
  testing::WriteRgbPng(dir.path() / "p.png", 80, 50, [](int, int) {
    return testing::Rgb{1, 2, 3};
  });
  // Listed after the last input is written, so that each refused run can be held against it:
  // neither f.fnt nor the folder g may appear.
  const std::vector<std::string> inputs = testing::Entries(dir.path());
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  // Code 65 goes with a font whose charset cannot be mapped, 64 with options that do not suit the
  // command or the font. Some messages are only the beginning of the real one, which is enough for
  // the search below. With both --size and --squeeze on a bitmap font, the complaint is about
  // --size.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"font", path("symbols.bdf"), path("f.fnt")},
       65,
       path("symbols.bdf") +
           " is in the encoding Sun-FontSpecific, which has no mapping to "
           "Unicode"},
      {{"font", path("unnamed.bdf"), path("f.fnt")},
       65,
       path("unnamed.bdf") +
           " names no encoding (its CHARSET_REGISTRY and CHARSET_ENCODING)"},
      {{"font", path("f.psf"), path("f.fnt"), "--size", "12"},
       64,
       "--size is for outline fonts (TrueType, OpenType); " + path("f.psf") +
           " is a bitmap font, drawn at its own size"},
      {{"font", path("f.bdf"), path("f.fnt"), "--size", "12"},
       64,
       "--size is for outline fonts (TrueType, OpenType); " + path("f.bdf") +
           " is a bitmap font, drawn at its own size"},
      {{"font", path("f.psf"), path("f.fnt"), "--weight", "0"},
       64,
       "--weight is for outline fonts (TrueType, OpenType); " + path("f.psf") +
           " is a bitmap font, drawn at its own size and weight"},
      {{"font", path("f.bdf"), path("f.fnt"), "--size", "12", "--squeeze"},
       64,
       "--size is for outline fonts"},
      {{"font", path("f.psf"), path("f.fnt"), "--squeeze"},
       64,
       "--squeeze narrows the letters at a --size of your own; the automatic "
       "size narrows them itself"},
      {{"greeting", path("g"), "--picture", path("p.png"), "--size", "12"},
       64,
       "--size draws the letter's font: give it with --font"},
      {{"greeting", path("g"), "--picture", path("p.png"), "--weight", "2"},
       64,
       "--weight draws the letter's font: give it with --font"},
      {{"greeting", path("g"), "--picture", path("p.png"), "--font",
        path("f.bdf"), "--weight", "2"},
       64,
       "--weight is for outline fonts"},
      {{"greeting", path("g"), "--picture", path("p.png"), "--font",
        path("f.psf"), "--size", "12"},
       64,
       "--size is for outline fonts"},
  };
  for (const auto& c : cases) {
    const auto run = testing::RunConvertWith(c.args);
    EXPECT_EQ(run.code, c.code) << c.message;
    // Searching with the program's name in front makes sure the message starts the complaint
    // rather than turning up somewhere inside another.
    EXPECT_NE(run.err.find("yule-convert: " + c.message), std::string::npos)
        << run.err;
    EXPECT_EQ(testing::Entries(dir.path()), inputs) << c.message;
  }
}

}  // namespace
}  // namespace yule
