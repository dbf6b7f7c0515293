#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/composed_glyphs.h"
#include "convert/convert_fixture.h"
#include "convert/emoji_glyphs.h"
#include "convert/font_converter.h"
#include "convert/glyph_table.h"
#include "convert/text_converter.h"
#include "convert/titles_converter.h"
#include "platform/cp437.h"
#include "scenes2d/letter_fixture.h"
#include "scenes2d/letter_viewer.h"
#include "support/test_machine.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

using convert::Glyph;
using convert::GlyphTable;
using testing::TempDir;

constexpr char kDejaVuMono[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char kHebrewConsole[] =
    "/usr/share/consolefonts/Hebrew-Fixed16.psf.gz";

struct Language {
  const char* name;
  const char* letter;  // one line of the letter
  const char* titles;
  // Greek, Cyrillic and Hebrew come from a font that has them.
  const char* font = nullptr;
};

const Language kLanguages[] = {
    {"Polish", "Zażółć gęślą jaźń, ŁÓDŹ", "Wesołych Świąt!\nDla Was\n",
     nullptr},
    {"Czech", "Příliš žluťoučký kůň ŘÍ", "Veselé Vánoce\nŠťastný rok\n",
     nullptr},
    {"Turkish", "Iğdır'da şöyle: ıİ Ğ Ş", "Mutlu Noeller\nİyi yıllar\n",
     nullptr},
    {"Hungarian", "Árvíztűrő tükörfúrógép ŐŰ", "Boldog karácsonyt\nÚj év\n",
     nullptr},
    {"Romanian", "Șase țânțari în ȘȚ ĂÂÎ", "Crăciun fericit\nLa mulți ani\n",
     nullptr},
    {"Norwegian", "Blåbærsyltetøy på ØÆÅ", "God jul\nGodt nyttår\n", nullptr},
    {"Portuguese", "Coração, ações, ÃÕ ÁÍÓÚ", "Feliz Natal\nBoas festas\n",
     nullptr},
    {"German", "Äpfel, Öfen, Übermut, ß", "Frohe Weihnachten\nAlles Gute\n",
     nullptr},
    {"French", "À Noël, Ève et Ÿ ÈÊÂÎÔÙÛ", "Joyeux Noël\nÀ bientôt\n", nullptr},
    {"Greek", "Καλά Χριστούγεννα ΨΩ", "Καλά Χριστούγεννα\nΕυτυχισμένο\n",
     kDejaVuMono},
    {"Russian", "С Рождеством Христовым", "С Рождеством\nС Новым годом\n",
     kDejaVuMono},
    // Drawn right to left: the line ends at the letter's right edge.
    {"Hebrew", "חג שמח 2027 (שלום)", "חג חנוכה שמח\nשנה טובה\n",
     kHebrewConsole},
};

// The ink of the cell at column `column` of the line whose top row is
// `top`, as a glyph.
Glyph CellInk(const Page& page, int top, int column) {
  Glyph ink{};
  const int left = LetterViewer::kLeft + Font::kAdvance * column;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (page[(top + y) * kScreenWidth + left + x] != 0)
        ink[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return ink;
}

Glyph GlyphAt(const GlyphTable& table, int code) {
  Glyph glyph;
  std::copy_n(table.begin() + 16 * code, 16, glyph.begin());
  return glyph;
}

GlyphTable FontFile(const std::filesystem::path& path) {
  return *convert::GlyphsOfFontFile(testing::FileBytes(path));
}

// What the font draws for each character of the texts, worked out apart
// from the greeting: the show's glyph for ASCII and code page 437, ours
// composed for the rest; or --font's, each character in a cell of its own
// in another order than the greeting's.
std::map<char32_t, Glyph> ExpectedGlyphs(const std::u32string& characters,
                                         const char* from_font) {
  const GlyphTable show = FontFile(testing::DataDir() / "medieval.fnt");
  std::map<char32_t, Glyph> expected;
  convert::CellMap cells;
  int next = 0x80;
  for (const char32_t c : characters) {
    if (c <= U' ' || expected.contains(c) || cells.contains(c)) continue;
    const std::optional<std::uint8_t> code = Cp437FromCodePoint(c);
    if (from_font && !code) {
      cells.emplace(c, static_cast<std::uint8_t>(next++));
    } else if (code) {
      expected.emplace(c, GlyphAt(show, *code));
    } else {
      expected.emplace(c, convert::ComposeGlyph(show, c).value());
    }
  }
  if (!from_font) return expected;
  convert::Report report;
  // Drawn, as the greeting draws it, to suit the texts' characters.
  convert::FontOptions options;
  options.cells = cells;
  options.used = characters;
  options.look = convert::ShowFontLook(testing::DataDir());
  const convert::ConvertedFont font =
      convert::FontConverter(options).ConvertFont(from_font, report);
  expected.clear();
  for (const char32_t c : characters) {
    const std::optional<std::uint8_t> code = Cp437FromCodePoint(c);
    if (c <= U' ') continue;
    expected.emplace(c, GlyphAt(font.glyphs, code ? *code : cells.at(c)));
  }
  return expected;
}

// The row the letter's first line starts on: where its first letter's cell
// shows its glyph.
std::optional<int> LineTop(const Page& page, int column, const Glyph& first) {
  for (int top = 0; top < 48; ++top)
    if (CellInk(page, top, column) == first) return top;
  return std::nullopt;
}

class GreetingLanguageTest : public ::testing::TestWithParam<Language> {};

// Every letter of the letter shows as the font draws it, and the titles
// are written in the same cells.
TEST_P(GreetingLanguageTest, EveryLetterShowsAsTheFontDrawsIt) {
  const Language& language = GetParam();
  if (language.font && !std::filesystem::exists(language.font))
    GTEST_SKIP() << language.font << " is missing";
  TempDir dir;
  dir.Write("letter.txt", std::string(language.letter) + "\n");
  dir.Write("titles.txt", language.titles);
  std::vector<std::string> args = {
      "greeting", (dir.path() / "g").string(),
      "--letter", (dir.path() / "letter.txt").string(),
      "--titles", (dir.path() / "titles.txt").string(),
      "--data",   testing::DataDir().string()};
  if (language.font) args.insert(args.end(), {"--font", language.font});
  const testing::ConvertRun run = testing::RunConvertWith(args);
  ASSERT_EQ(run.code, 0) << run.err;
  // Nothing replaced, nothing left out, nothing of the texts cut.
  if (!run.err.empty()) {
    EXPECT_NE(run.err.find(" are cut, none of them in the texts: "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }

  // The line as the show draws it, left to right.
  std::u32string letter =
      convert::TextConverter(convert::TextConverter::kLetter)
          .Characters(testing::FileBytes(dir.path() / "letter.txt"), "l");
  letter.erase(letter.find(U'\n'));
  const std::u32string titles = convert::TitleCharacters(
      testing::FileBytes(dir.path() / "titles.txt"), "t");
  const std::map<char32_t, Glyph> expected =
      ExpectedGlyphs(letter + titles, language.font);
  const Page page = testing::RenderedLetterPage(dir.path() / "g");
  const std::size_t first = letter.find_first_not_of(U' ');
  const std::optional<int> top =
      LineTop(page, static_cast<int>(first), expected.at(letter[first]));
  ASSERT_TRUE(top) << "the first letter is not drawn";
  for (std::size_t i = 0; i < letter.size(); ++i) {
    if (letter[i] == U' ') continue;
    EXPECT_EQ(CellInk(page, *top, static_cast<int>(i)), expected.at(letter[i]))
        << Utf8Of(letter[i]);
  }
  const GlyphTable font = FontFile(dir.path() / "g" / "medieval.fnt");
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "g" / "TITLES.TXT");
  std::size_t at = 0;
  for (const char32_t c : titles) {
    ASSERT_LT(at, file.size());
    if (c == U'\n') {
      EXPECT_EQ(file[at], '\r');
      at += 2;
    } else if (c == U' ') {
      EXPECT_EQ(file[at++], ' ');
    } else {
      EXPECT_EQ(GlyphAt(font, file[at++]), expected.at(c)) << Utf8Of(c);
    }
  }
  EXPECT_EQ(at, file.size());
}

INSTANTIATE_TEST_SUITE_P(Languages, GreetingLanguageTest,
                         ::testing::ValuesIn(kLanguages), [](const auto& info) {
                           return std::string(info.param.name);
                         });

testing::ConvertRun Greet(const TempDir& dir, const std::string& letter,
                          const std::vector<std::string>& more = {}) {
  dir.Write("letter.txt", letter);
  std::vector<std::string> args = {
      "greeting", (dir.path() / "g").string(),
      "--letter", (dir.path() / "letter.txt").string(),
      "--data",   testing::DataDir().string()};
  args.insert(args.end(), more.begin(), more.end());
  return testing::RunConvertWith(args);
}

// Decomposed text (a letter and its combining mark) is the same greeting
// as composed text, byte for byte.
TEST(GreetingCellsTest, DecomposedTextIsTheSameGreeting) {
  TempDir composed;
  TempDir decomposed;
  ASSERT_EQ(Greet(composed, "Zażółć, Ève\n").code, 0);
  ASSERT_EQ(Greet(decomposed,
                  "Zaz\xCC\x87o\xCC\x81\xC5\x82"
                  "c\xCC\x81, E\xCC\x80ve\n")
                .code,
            0);
  for (const char* name : {"LETTER.TXT", "medieval.fnt"}) {
    EXPECT_EQ(testing::FileBytes(composed.path() / "g" / name),
              testing::FileBytes(decomposed.path() / "g" / name))
        << name;
  }
}

// A greeting in code page 437 writes no font: the show's own stays.
TEST(GreetingCellsTest, ALetterInCodePage437KeepsTheShowsFont) {
  TempDir dir;
  const testing::ConvertRun run = Greet(dir, "Frohe Weihnachten, Günter!\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(testing::FileBytes(dir.path() / "g" / "medieval.fnt"),
            testing::FileBytes(testing::DataDir() / "medieval.fnt"));
  EXPECT_EQ(run.out.find("cells of their own"), std::string::npos) << run.out;
}

struct Refusal {
  const char* what;
  std::string letter;
  std::vector<std::string> more;
  const char* error;
};

// What cannot be drawn stops the greeting in one line, and nothing is
// written.
TEST(GreetingCellsTest, WhatCannotBeDrawnIsRefusedInOneLine) {
  std::string many;
  for (char32_t c = 0x100; c < 0x180; ++c) many += Utf8Of(c);
  const Refusal refusals[] = {
      {"Cyrillic without a font",
       "С Рождеством\n",
       {},
       "the letter and the titles use 10 characters the show's font cannot "
       "draw (Р С в д е ж м о с т); give --font a font that has them, for "
       "instance DejaVu Sans Mono"},
      {"Chinese",
       "圣诞快乐，新年快乐\n",
       {},
       "the letter and the titles use 7 characters twice as wide as the "
       "show's 8x16 cells (乐 圣 年 快 新 诞 ，); none of them fits a cell"},
      {"more than the cells",
       many + "\n",
       {"--font", kDejaVuMono},
       "the letter and the titles need cells for 128 characters code page "
       "437 lacks; the font has room for 127"},
  };
  for (const Refusal& refusal : refusals) {
    if (!refusal.more.empty() && !std::filesystem::exists(kDejaVuMono))
      continue;
    TempDir dir;
    const testing::ConvertRun run = Greet(dir, refusal.letter, refusal.more);
    EXPECT_EQ(run.code, 65) << refusal.what << run.err;
    EXPECT_NE(run.err.find(refusal.error), std::string::npos)
        << refusal.what << "\n"
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
        << refusal.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "g")) << refusal.what;
  }
}

// The Christmas emoji get cells drawn by us; any other is left out, and
// one line says how many.
TEST(GreetingCellsTest, ChristmasEmojiAreDrawnAndOthersSummedUp) {
  TempDir dir;
  const testing::ConvertRun run =
      Greet(dir,
            "Frohes Fest \xF0\x9F\x8E\x84\xE2\x9D\xA4\xEF\xB8\x8F "
            "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("2 emoji left out"), std::string::npos) << run.err;
  const std::vector<std::uint8_t> letter =
      testing::FileBytes(dir.path() / "g" / "LETTER.TXT");
  const GlyphTable font = FontFile(dir.path() / "g" / "medieval.fnt");
  ASSERT_GE(letter.size(), 15u);
  EXPECT_EQ(GlyphAt(font, letter[12]),
            convert::ChristmasEmojiGlyph(U'\U0001F384').value());
  EXPECT_EQ(GlyphAt(font, letter[13]),
            convert::ChristmasEmojiGlyph(U'\u2764').value());
  // The thumb and its skin tone are gone; the spaces around them stay.
  EXPECT_EQ(std::string(letter.begin() + 14, letter.end()), " \r\n\x1A");
}

// --allow-missing writes what no font draws as its nearest.
TEST(GreetingCellsTest, AllowMissingWritesTheNearest) {
  TempDir dir;
  const testing::ConvertRun run = Greet(dir, "ąĀ Ж\n", {"--allow-missing"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::uint8_t> letter =
      testing::FileBytes(dir.path() / "g" / "LETTER.TXT");
  ASSERT_GE(letter.size(), 4u);
  EXPECT_GE(letter[0], 0x80);  // ą and Ā have cells
  EXPECT_GE(letter[1], 0x80);
  EXPECT_EQ(letter[2], ' ');
  EXPECT_NE(run.err.find("1 character left out: Ж \u00D71"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace yule
