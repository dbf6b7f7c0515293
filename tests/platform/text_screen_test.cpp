#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/rom_font_table.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestMachine;

// The characters of one row, trailing blanks cut.
std::string RowText(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    text += static_cast<char>(screen.cell(column, row).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreenTest, WritesAsTheDosConsole) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;  // from the top; the rest are blank
    int column, row;                // the cursor afterwards
  };
  const std::string eighty(80, 'x');
  const Case cases[] = {
      {"ab", {"ab"}, 2, 0},
      {"ab\r\ncd", {"ab", "cd"}, 2, 1},
      // LF alone goes down a row and keeps the column; CR alone goes back.
      {"one\ntwo", {"one", "   two"}, 6, 1},
      {"cr\rlf", {"lf"}, 2, 0},
      // Column 80 wraps, so a full line and its line end leave a blank row.
      {eighty + "\r\n", {eighty}, 0, 2},
      {eighty + "y", {eighty, "y"}, 1, 1},
      // Every other byte is its glyph: bell, backspace, tab, escape, NUL.
      {std::string("\x07\x08\x09\x1b\x00\xff", 6),
       {std::string("\x07\x08\x09\x1b\x00\xff", 6)},
       6,
       0},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.Write(c.text);
    for (int row = 0; row < TextScreen::kRows; ++row) {
      const std::string expected =
          row < static_cast<int>(c.rows.size()) ? c.rows[row] : "";
      EXPECT_EQ(RowText(screen, row), expected) << c.text << " row " << row;
    }
    EXPECT_EQ(screen.cursor_column(), c.column) << c.text;
    EXPECT_EQ(screen.cursor_row(), c.row) << c.text;
    EXPECT_EQ(screen.cell(0, 0).attribute, TextScreen::kLightGrey);
  }
}

TEST(TextScreenTest, TheLightGreyOfTheTextPaletteIsTheCardsOwn) {
  const TextPalette& palette = TextScreen::Palette();
  EXPECT_EQ(palette[0 * 3 + 0], 0);
  EXPECT_EQ(palette[7 * 3 + 0], 42);
  EXPECT_EQ(palette[7 * 3 + 1], 42);
  EXPECT_EQ(palette[7 * 3 + 2], 42);
  EXPECT_EQ(palette[6 * 3 + 1], 21);  // brown, not dark yellow
  EXPECT_EQ(palette[15 * 3 + 2], 63);
}

// Runs the show in `dir` with Esc at one second (a quit through the closing
// text) and keeps the text screen it ends on.
struct EndedShow {
  explicit EndedShow(const TempDir& dir) : machine(dir.path()) {
    machine.front_end.ScheduleKey(kSecond, BiosKey::Plain(27));
    machine.front_end.set_text_observer([this](const TextFrame& frame) {
      pixels = std::make_unique<TextPicture>(frame.pixels);
      palette = frame.palette;
      refresh = frame.refresh;
      time = frame.time;
    });
    code = RunShow(*machine.platform);
  }
  const TextScreen& screen() const {
    return machine.platform->console().screen();
  }
  std::uint8_t Pixel(int x, int y) const {
    return (*pixels)[y * kTextScreenWidth + x];
  }

  TestMachine machine;
  int code = -1;
  std::unique_ptr<TextPicture> pixels;
  TextPalette palette{};
  std::int64_t refresh = -1;
  Nanos time = -1;
};

TEST(TextScreenTest, TheShippedClosingTextIsDrawnFromTheRomFont) {
  TempDir dir;
  dir.CopyAllData();
  EndedShow show(dir);
  ASSERT_EQ(show.code, 0);
  ASSERT_TRUE(show.pixels);
  EXPECT_EQ(show.machine.front_end.texts_presented(), 1);
  EXPECT_EQ(show.palette, TextScreen::Palette());
  // At the first refresh after the text mode came back.
  EXPECT_EQ(show.time, MachineTiming::RefreshInstant(show.refresh));
  EXPECT_GT(show.time, show.machine.platform->now() - 14300 * kMicrosecond);
  struct Cell {
    int column, row;
    std::uint8_t character;
    bool ninth_repeats;
  };
  // The line of the credits box, a letter and a shade of the last line.
  const Cell cells[] = {
      {3, 12, 0xC4, true}, {30, 14, 0x41, false}, {19, 20, 0xB1, false}};
  for (const Cell& c : cells) {
    ASSERT_EQ(show.screen().cell(c.column, c.row).character, c.character);
    for (int y = 0; y < 16; ++y) {
      const std::uint8_t bits = kRomFontTable[c.character * 16 + y];
      for (int x = 0; x < 9; ++x) {
        const bool lit =
            x < 8 ? (bits >> (7 - x) & 1) != 0 : c.ninth_repeats && (bits & 1);
        EXPECT_EQ(show.Pixel(c.column * 9 + x, c.row * 16 + y), lit ? 7 : 0)
            << "character " << int{c.character} << " x " << x << " y " << y;
      }
    }
  }
  // The line and the shade both reach their eighth column somewhere, so the
  // two rules are both put to the test.
  for (std::uint8_t character : {0xC4, 0xB1}) {
    int reaching = 0;
    for (int y = 0; y < 16; ++y)
      reaching += kRomFontTable[character * 16 + y] & 1;
    EXPECT_GT(reaching, 0) << int{character};
  }
}

TEST(TextScreenTest, ALongClosingTextScrollsItsFirstLinesOff) {
  TempDir dir;
  dir.CopyAllData();
  std::string finale;
  for (int line = 1; line <= 30; ++line) {
    finale += "line " + std::to_string(line) + "\r\n";
  }
  dir.Write("FINALE.TXT", finale);
  EndedShow show(dir);
  ASSERT_EQ(show.code, 0);
  // Lines 7 to 30 stay; the cursor waits on the blank last row.
  for (int row = 0; row < 24; ++row) {
    EXPECT_EQ(RowText(show.screen(), row), "line " + std::to_string(row + 7));
  }
  EXPECT_EQ(RowText(show.screen(), 24), "");
  EXPECT_EQ(show.screen().cursor_row(), 24);
  for (int x = 0; x < kTextScreenWidth; ++x) {
    for (int y = 24 * 16; y < kTextScreenHeight; ++y) {
      ASSERT_EQ(show.Pixel(x, y), 0);
    }
  }
}

TEST(TextScreenTest, TheClosingTextOfAnyContentGivesADosScreen) {
  struct Case {
    std::string name;
    std::string finale;
    std::string first_row;
    std::string last_row;  // row 23
  };
  std::string many;
  for (int line = 1; line <= 10000; ++line) {
    many += std::to_string(line) + "\r\n";
  }
  const Case cases[] = {
      {"empty", "", "", ""},
      // 255 bytes kept: three rows and a bit of a fourth.
      {"long line", std::string(300, 'z') + "\r\nend\r\n", std::string(80, 'z'),
       ""},
      {"10000 lines", many, "9977", "10000"},
      {"controls", std::string("\x01\x1b[2J\x07\x00!\r\n", 10),
       std::string("\x01\x1b[2J\x07\x00!", 8), ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.CopyAllData();
    dir.Write("FINALE.TXT", c.finale);
    EndedShow show(dir);
    ASSERT_EQ(show.code, 0) << c.name;
    EXPECT_EQ(RowText(show.screen(), 0), c.first_row) << c.name;
    EXPECT_EQ(RowText(show.screen(), 23), c.last_row) << c.name;
  }
  TempDir dir;
  dir.CopyAllData();
  dir.Write("FINALE.TXT", std::string(300, 'z') + "\r\nend\r\n");
  EndedShow show(dir);
  EXPECT_EQ(RowText(show.screen(), 3), std::string(15, 'z'));
  EXPECT_EQ(RowText(show.screen(), 4), "end");
}

TEST(TextScreenTest, ARuntimeErrorLineGoesUnderWhatWasPrinted) {
  TempDir dir;
  TestMachine machine(dir.path());
  Console& console = machine.platform->console();
  console.WriteLine("Merry Christmas");
  console.WriteError("Runtime error 100: FINALE.TXT: disk read error");
  EXPECT_EQ(RowText(console.screen(), 0), "Merry Christmas");
  EXPECT_EQ(RowText(console.screen(), 1),
            "Runtime error 100: FINALE.TXT: disk read error");
  EXPECT_EQ(console.screen().cursor_row(), 2);
}

TEST(TextScreenTest, AFailureInTheShowStandsAloneOnTheClearedScreen) {
  TempDir dir;
  dir.CopyAllData();
  std::filesystem::remove(dir.path() / "FINALE.TXT");
  EndedShow show(dir);
  EXPECT_EQ(show.code, 2);
  ASSERT_TRUE(show.pixels);
  EXPECT_EQ(RowText(show.screen(), 0),
            "Runtime error 2: FINALE.TXT: file not found");
  EXPECT_EQ(RowText(show.screen(), 1), "");
}

}  // namespace
}  // namespace yule
