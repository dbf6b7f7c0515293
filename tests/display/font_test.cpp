#include "display/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rom_font_table.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestDisplay;

// Every byte of the file distinct from its neighbours, so that a glyph read
// from the wrong offset shows.
std::vector<std::uint8_t> PatternFile(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 3 + i / 256);
  }
  return bytes;
}

std::uint8_t At(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

TEST(FontFileTest, GlyphComesFromTheFirstHalfOfItsRecord) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = PatternFile(8192);
  dir.Write("f.fnt", bytes);
  TestDisplay t(dir.path());
  t.font.LoadFont("f.fnt");
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < 16; ++r) {
      ASSERT_EQ(t.font.Row(static_cast<std::uint8_t>(c), r), bytes[32 * c + r])
          << c << "," << r;
    }
  }
}

TEST(FontFileTest, BytesPast8192AreNotRead) {
  TempDir dir;
  std::vector<std::uint8_t> bytes = PatternFile(8192);
  dir.Write("exact.fnt", bytes);
  bytes.resize(8192 + 700, 0xEE);
  dir.Write("long.fnt", bytes);
  TestDisplay t(dir.path());
  t.font.LoadFont("exact.fnt");
  const FontTable exact = t.font.Glyphs();
  t.font.LoadRomFont();
  t.font.LoadFont("long.fnt");
  EXPECT_EQ(t.font.Glyphs(), exact);
}

TEST(FontFileTest, ShortFileFillsOnlyTheGlyphsItCovers) {
  for (std::size_t size : {0u, 1u, 15u, 16u, 20u, 32u, 100u, 4000u, 8191u}) {
    TempDir dir;
    const std::vector<std::uint8_t> bytes = PatternFile(size);
    dir.Write("short.fnt", bytes);
    dir.Write("full.fnt", std::vector<std::uint8_t>(8192, 0x11));
    TestDisplay t(dir.path());
    // On a blank font the rest stays blank; after another font, its glyphs.
    t.font.LoadFont("short.fnt");
    for (int c = 0; c < 256; ++c) {
      for (int r = 0; r < 16; ++r) {
        const std::size_t at = 32 * c + r;
        ASSERT_EQ(t.font.Row(static_cast<std::uint8_t>(c), r),
                  at < size ? bytes[at] : 0)
            << size << ": " << c << "," << r;
      }
    }
    t.font.LoadFont("full.fnt");
    t.font.LoadFont("short.fnt");
    for (int c = 0; c < 256; ++c) {
      for (int r = 0; r < 16; ++r) {
        const std::size_t at = 32 * c + r;
        ASSERT_EQ(t.font.Row(static_cast<std::uint8_t>(c), r),
                  at < size ? bytes[at] : 0x11)
            << size << ": " << c << "," << r;
      }
    }
  }
}

TEST(FontFileTest, UnopenableFileGivesTheBuiltInTable) {
  TempDir dir;
  dir.Write("f.fnt", PatternFile(8192));
  std::filesystem::create_directory(dir.path() / "folder.fnt");
  TestDisplay t(dir.path());
  for (const char* name : {"missing.fnt", "folder.fnt", "../f.fnt", ""}) {
    t.font.LoadFont("f.fnt");
    ASSERT_NE(t.font.Glyphs(), kRomFontTable);
    t.font.LoadFont(name);
    EXPECT_EQ(t.font.Glyphs(), kRomFontTable) << name;
  }
  EXPECT_TRUE(t.machine.out.str().empty());
  EXPECT_TRUE(t.machine.err.str().empty());
}

TEST(FontFileTest, BuiltInTableHasTheUsualShapes) {
  TestDisplay t;
  t.font.LoadRomFont();
  auto ink = [&](std::uint8_t code) {
    int bits = 0;
    for (int r = 0; r < 16; ++r) bits += std::popcount(t.font.Row(code, r));
    return bits;
  };
  EXPECT_EQ(ink(' '), 0);
  EXPECT_EQ(ink(0), 0);
  EXPECT_EQ(ink(219), 128);  // the full block
  for (char c : std::string("AMerry Christmas!")) {
    if (c != ' ') {
      EXPECT_GT(ink(static_cast<std::uint8_t>(c)), 5) << c;
    }
  }
}

class FontDrawTextTest : public ::testing::Test {
 protected:
  FontDrawTextTest() : t(Dir()) {
    t.font.LoadFont("t.fnt");
    t.screen.VideoMemory().fill(kPaper);
  }

  const std::filesystem::path& Dir() {
    std::vector<std::uint8_t> bytes(8192, 0xFF);
    for (int c = 0; c < 256; ++c) {
      for (int r = 0; r < 16; ++r) bytes[32 * c + r] = Pattern(c, r);
    }
    dir.Write("t.fnt", bytes);
    return dir.path();
  }

  static std::uint8_t Pattern(int code, int row) {
    return static_cast<std::uint8_t>((0x80 >> (row % 8)) | (code & 0x0F) |
                                     (row == 15 ? 0xFF : 0));
  }

  // Checks the page against the text drawn with the pattern glyphs.
  void ExpectText(const Page& page, const std::string& text, int x0, int y0,
                  std::uint8_t ink) {
    int inked = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        std::uint8_t expected = kPaper;
        const int i = (x - x0) / 10;
        const int k = (x - x0) % 10;
        const int r = y - y0;
        if (x >= x0 && i < static_cast<int>(text.size()) && k < 8 && r >= 0 &&
            r < 16) {
          const auto code = static_cast<std::uint8_t>(text[i]);
          if (Pattern(code, r) & (0x80 >> k)) expected = ink;
        }
        inked += expected == ink;
        ASSERT_EQ(At(page, x, y), expected) << x << "," << y;
      }
    }
    EXPECT_GT(inked, 0);
  }

  static constexpr std::uint8_t kPaper = 5;
  TempDir dir;
  TestDisplay t;
};

TEST_F(FontDrawTextTest, PlotsSetBitsOnlyTenPixelsACharacter) {
  const std::string text("A\0\xC8z", 4);
  t.font.DrawText(text, 30, 40, 9);
  ExpectText(t.screen.VideoMemory(), text, 30, 40, 9);
}

TEST_F(FontDrawTextTest, EmptyTextDrawsNothing) {
  t.font.DrawText("", 30, 40, 9);
  for (std::uint8_t p : t.screen.VideoMemory()) ASSERT_EQ(p, kPaper);
}

TEST_F(FontDrawTextTest, GoesThroughTheCurrentPlotter) {
  t.screen.OpenPages();
  t.screen.FillPage(t.screen.BackgroundPage(), kPaper);
  t.screen.FillPage(t.screen.DrawPage(), kPaper);
  t.screen.SetPlot(&Screen::PlotToBackground);
  const std::string text = "Merry";
  t.font.DrawText(text, 80, 40, 12);
  t.screen.SetPlot(&Screen::PlotToDraw);
  ExpectText(t.screen.BackgroundPage(), text, 80, 40, 12);
  for (std::uint8_t p : t.screen.DrawPage()) ASSERT_EQ(p, kPaper);
  t.screen.ClosePages();
}

TEST_F(FontDrawTextTest, PixelsOffThePageAreDropped) {
  t.font.DrawText("ABC", 305, 190, 9);
  t.font.DrawText("ABC", -15, -10, 9);
  const Page& page = t.screen.VideoMemory();
  EXPECT_EQ(At(page, 305, 190), 9);  // row 0 of 'A', column 0
  EXPECT_EQ(At(page, 319, 199), kPaper);
  // Row 15 of 'B' (x = -5 to 2) and of 'C' (x = 5 to 12) is solid.
  EXPECT_EQ(At(page, 0, 5), 9);
  EXPECT_EQ(At(page, 2, 5), 9);
  EXPECT_EQ(At(page, 3, 5), kPaper);
  EXPECT_EQ(At(page, 4, 5), kPaper);
  EXPECT_EQ(At(page, 5, 5), 9);
}

}  // namespace
}  // namespace yule
