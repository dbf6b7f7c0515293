/*
 * Checks how glyphs for needed characters are found in a folder of console fonts and then laid
 * into a font file. The tests write small PSF 2 fonts into a temporary folder, each glyph with
 * rows that count up from its own number, so that a result tells which font and glyph it came
 * from. RefusalOf turns a thrown ConvertError into values to compare. FinaleFontBytes is tested
 * apart from the search, with a plan made by hand, and the last test reads the installed fonts
 * where there are any.
 */
#include "convert/console_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/convert_fixture.h"
#include "platform/rom_font_table.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::CellMap;
using convert::ConsoleGlyphs;
using convert::ConvertError;
using convert::FinaleFontBytes;
using convert::FindConsoleGlyphs;
using convert::Glyph;
using testing::Gzip;
using testing::TempDir;

// A glyph whose rows count up from `first`, so that each row tells where
// it came from.
Glyph Rising(std::uint8_t first) {
  Glyph glyph;
  // Within a test the starts lie at least 16 apart, so no two glyphs share a row value:
  // Rising(0x10) ends at 1Fh and Rising(0x20) begins at 20h.
  for (std::size_t y = 0; y < glyph.size(); ++y)
    glyph[y] = static_cast<std::uint8_t>(first + y);
  return glyph;
}

// One glyph of a fixture font: the characters (UTF-8) it shows, its first
// row.
struct FixtureGlyph {
  std::string characters;
  std::uint8_t first;
};

// A PSF version 2 font of 8-pixel-wide glyphs `height` rows tall (Rising
// rows), with its Unicode table.
std::vector<std::uint8_t> ConsoleFont(const std::vector<FixtureGlyph>& glyphs,
                                      std::uint32_t height = 16) {
  // Magic, version, header size, flags (a Unicode table), glyphs, bytes a
  // glyph, height, width: each a little-endian 32-bit word.
  const std::uint32_t header[8] = {
      0x864AB572, 0,      32, 1, static_cast<std::uint32_t>(glyphs.size()),
      height,     height, 8};
  std::vector<std::uint8_t> bytes;
  // The low byte goes first: the magic word becomes 72h B5h 4Ah 86h.
  for (const std::uint32_t word : header)
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  for (const FixtureGlyph& glyph : glyphs) {
    const Glyph rows = Rising(glyph.first);
    // Rising makes 16 rows, so `height` may be less than 16 but not more. At 8 pixels a row is one
    // byte, which is why the header gives `height` as the bytes of a glyph too.
    bytes.insert(bytes.end(), rows.begin(), rows.begin() + height);
  }
  // The Unicode table follows all the bitmaps, with one entry a glyph in the same order. FFh ends
  // an entry and cannot be mistaken for text, since it never occurs in UTF-8.
  for (const FixtureGlyph& glyph : glyphs) {
    bytes.insert(bytes.end(), glyph.characters.begin(), glyph.characters.end());
    bytes.push_back(0xFF);
  }
  return bytes;
}

// What FindConsoleGlyphs refuses with: its exit code and message.
struct Refusal {
  int code = 0;
  std::string message;
};

Refusal RefusalOf(const std::set<char32_t>& needed,
                  const std::filesystem::path& folder) {
  try {
    FindConsoleGlyphs(needed, "FINALE.TXT", folder);
  } catch (const ConvertError& e) {
    return {e.code(), e.what()};
  }
  // Nothing was thrown: code 0 and an empty message then fail the caller's comparison with 65.
  return {};
}

TEST(ConsoleFontsTest, EachCharacterComesFromTheFirstFontThatHasIt) {
  TempDir fonts;
  // Ѕ (U+0405) shares the glyph of S.
  fonts.Write("Uni2-Fixed16.psf.gz",
              Gzip(ConsoleFont({{"ж", 0x10}, {"S\u0405", 0x20}})));
  // Unpacked, under the packed name.
  fonts.Write("Uni3-Fixed16.psf.gz", ConsoleFont({{"ж", 0x30}, {"ғ", 0x40}}));
  fonts.Write("Unifont-APL8x16.psf.gz",
              Gzip(ConsoleFont({{"ғ", 0x50}, {"⍴", 0x60}})));

  // ж is in the first two fonts and ғ in the last two. The earlier font wins each time, so rows
  // from 30h or 50h in the result would mean that the order was not kept.
  const ConsoleGlyphs found = FindConsoleGlyphs({U'ж', U'ғ', U'⍴', U'\u0405'},
                                                "FINALE.TXT", fonts.path());
  EXPECT_EQ(found.glyphs, (std::map<char32_t, Glyph>{{U'ж', Rising(0x10)},
                                                     {U'\u0405', Rising(0x20)},
                                                     {U'ғ', Rising(0x40)},
                                                     {U'⍴', Rising(0x60)}}));
  EXPECT_EQ(found.fonts,
            (std::vector<std::string>{"Uni2-Fixed16", "Uni3-Fixed16",
                                      "Unifont-APL8x16"}));
}

TEST(ConsoleFontsTest, FontsThatCannotServeArePassedOver) {
  TempDir fonts;
  // Its glyph for ж is only 14 rows tall. The next three cannot serve either: a font without a
  // Unicode table, a folder in a font's place and a file of plain words. None of them may end the
  // search with an error.
  fonts.Write("Uni2-Fixed16.psf.gz", ConsoleFont({{"ж", 0x10}}, 14));
  fonts.Write("Uni3-Fixed16.psf.gz", testing::Psf2Font(false));
  std::filesystem::create_directory(fonts.path() / "Uni1-Fixed16.psf.gz");
  fonts.Write("Vietnamese-Fixed16.psf.gz", "not a font");
  fonts.Write("FullGreek-Fixed16.psf.gz", Gzip(ConsoleFont({{"ж", 0x70}})));

  const ConsoleGlyphs found =
      FindConsoleGlyphs({U'ж'}, "FINALE.TXT", fonts.path());
  EXPECT_EQ(found.glyphs, (std::map<char32_t, Glyph>{{U'ж', Rising(0x70)}}));
  EXPECT_EQ(found.fonts, std::vector<std::string>{"FullGreek-Fixed16"});
}

TEST(ConsoleFontsTest, CharactersNoFontHasAreNamedWithWhereToGetThem) {
  TempDir fonts;
  fonts.Write("Uni2-Fixed16.psf.gz", Gzip(ConsoleFont({{"ж", 0x10}})));
  const std::string folder = fonts.path().string();
  // Ends before the pronoun, which is "it" for one missing character and "them" for several.
  const std::string after =
      ": Debian's console-setup-linux installs them, or --font can give a "
      "font that has ";
  // ж is found in the first case, so only ☃ is named. A folder that does not exist is answered
  // like one whose fonts lack the character. Of the nine runes eight are named, in the order of
  // their code points, and the ninth is only counted.
  struct Case {
    std::set<char32_t> needed;
    std::filesystem::path folder;
    std::string message;
  } cases[] = {
      {{U'ж', U'☃'},
       folder,
       "FINALE.TXT: no 8x16 console font in " + folder + " has ☃ (U+2603)" +
           after + "it"},
      {{U'ж'},
       fonts.path() / "none",
       "FINALE.TXT: no 8x16 console font in " + folder +
           "/none has ж (U+0436)" + after + "it"},
      {{U'ᚠ', U'ᚢ', U'ᚦ', U'ᚨ', U'ᚱ', U'ᚲ', U'ᚷ', U'ᚹ', U'ᚺ'},
       folder,
       "FINALE.TXT: no 8x16 console font in " + folder +
           " has ᚠ (U+16A0), ᚢ (U+16A2), ᚦ (U+16A6), ᚨ (U+16A8), ᚱ (U+16B1), "
           "ᚲ (U+16B2), ᚷ (U+16B7), ᚹ (U+16B9), and 1 more" +
           after + "them"},
  };
  for (const Case& c : cases) {
    const Refusal refusal = RefusalOf(c.needed, c.folder);
    EXPECT_EQ(refusal.code, 65) << c.message;
    EXPECT_EQ(refusal.message, c.message);
  }
}

TEST(ConsoleFontsTest, ADamagedFontIsRefusedByItsName) {
  TempDir fonts;
  std::vector<std::uint8_t> cut = ConsoleFont({{"ж", 0x10}});
  // Keeps the 32 bytes of the header and 8 of the glyph's 16 rows. The file still announces itself
  // as a PSF font, so it is refused as damaged, not passed over like a file of another kind.
  cut.resize(40);
  fonts.Write("Uni2-Fixed16.psf.gz", Gzip(cut));
  const Refusal refusal = RefusalOf({U'ж'}, fonts.path());
  EXPECT_EQ(refusal.code, 65);
  EXPECT_EQ(refusal.message, (fonts.path() / "Uni2-Fixed16.psf.gz").string() +
                                 " is a damaged PSF font");
}

TEST(ConsoleFontsTest, FinaleFontIsTheRomFontWithThePlannedCellsReplaced) {
  // ғ has a glyph but no cell in the plan, so it must leave no trace in the bytes.
  const std::vector<std::uint8_t> bytes = FinaleFontBytes(
      CellMap{{U'ж', 0x80}, {U'λ', 0xFE}},
      {{U'ж', Rising(0x10)}, {U'λ', Rising(0xA0)}, {U'ғ', Rising(0x40)}});
  std::vector<std::uint8_t> expected(kRomFontTable.begin(),
                                     kRomFontTable.end());
  // A cell takes 16 bytes, so 80h starts at byte 2048 and FEh at 4064. The rest of `expected`
  // stays the ROM font, which makes the comparison catch a write to any other cell.
  for (int y = 0; y < 16; ++y) {
    expected[16 * 0x80 + y] = static_cast<std::uint8_t>(0x10 + y);
    expected[16 * 0xFE + y] = static_cast<std::uint8_t>(0xA0 + y);
  }
  EXPECT_EQ(bytes, expected);
}

TEST(ConsoleFontsTest, DebiansFontsDrawEuropesAlphabets) {
  const std::filesystem::path folder = convert::kConsoleFontFolder;
  if (!std::filesystem::exists(folder / "Uni2-Fixed16.psf.gz"))
    GTEST_SKIP() << "no console fonts (scripts/deps.sh test installs "
                    "console-setup-linux)";
  const ConsoleGlyphs found =
      FindConsoleGlyphs({U'ж', U'λ', U'ş'}, "FINALE.TXT", folder);
  EXPECT_EQ(found.fonts, std::vector<std::string>{"Uni2-Fixed16"});
  EXPECT_EQ(found.glyphs.at(U'ж'),
            (Glyph{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x49, 0x2A, 0x1C,
                   0x1C, 0x2A, 0x49, 0x49, 0x00, 0x00}));
  // Each byte is a row with its highest bit at the left: 3Ch is four pixels in the middle. The
  // last two rows, 08h and 30h, are the cedilla under the s.
  EXPECT_EQ(found.glyphs.at(U'ş'),
            (Glyph{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x42, 0x40, 0x30,
                   0x0C, 0x02, 0x42, 0x3C, 0x08, 0x30}));
  EXPECT_EQ(found.glyphs.size(), 3u);
}

}  // namespace
}  // namespace yule
