// Checks the committed data files against the formats and limits the show
// relies on: the two pictures, the letter font, the built-in ROM table and
// the two texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/rom_font_table.h"

namespace yule {
namespace {

constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kPictureBytes = 64000;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

std::vector<std::uint8_t> ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(YULE_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name << " cannot be opened";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixel at (x, y) of a picture file, or 0 where the file is too short,
// so that a bad file fails the checks instead of reading past the buffer.
std::uint8_t Pixel(const std::vector<std::uint8_t>& file, int x, int y) {
  const std::size_t at = kPaletteBytes + static_cast<std::size_t>(y) * kWidth +
                         static_cast<std::size_t>(x);
  return at < file.size() ? file[at] : 0;
}

bool GlyphIsBlank(const std::uint8_t* rows) {
  for (int r = 0; r < 16; ++r) {
    if (rows[r] != 0) return false;
  }
  return true;
}

// Splits DOS text into lines. Every line must end in CR LF; `text_end` is
// where the text stops (the Ctrl-Z, or the end of the file).
struct DosText {
  std::vector<std::string> lines;
  bool every_line_ends_in_crlf = true;
  bool has_stray_cr_or_lf = false;
};

DosText SplitDosText(const std::vector<std::uint8_t>& bytes,
                     std::size_t text_end) {
  DosText text;
  std::string line;
  for (std::size_t i = 0; i < text_end; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == '\r') {
      if (i + 1 < text_end && bytes[i + 1] == '\n') {
        text.lines.push_back(line);
        line.clear();
        ++i;
      } else {
        text.has_stray_cr_or_lf = true;
      }
    } else if (b == '\n') {
      text.has_stray_cr_or_lf = true;
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  if (!line.empty()) text.every_line_ends_in_crlf = false;
  return text;
}

TEST(DataFilesTest, PicturesHaveTheirSizeAndSixBitPalettesWithBlackZero) {
  for (const char* name : {"TREEPIC.IMG", "EARTH3.IMG"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> file = ReadDataFile(name);
    ASSERT_EQ(file.size(), kPaletteBytes + kPictureBytes);
    for (std::size_t i = 0; i < kPaletteBytes; ++i) {
      ASSERT_LE(file[i], 63) << "palette byte " << i;
    }
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[2], 0);
  }
}

TEST(DataFilesTest, TreePictureLeavesColumn319BlackAndAvoidsRecolouredEntries) {
  const std::vector<std::uint8_t> file = ReadDataFile("TREEPIC.IMG");
  ASSERT_EQ(file.size(), kPaletteBytes + kPictureBytes);
  for (int y = 0; y < kHeight; ++y) {
    ASSERT_EQ(Pixel(file, kWidth - 1, y), 0) << "row " << y;
  }
  // Later scenes recolour these entries while the picture may still show.
  std::set<int> used;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) used.insert(Pixel(file, x, y));
  }
  for (int entry : used) {
    EXPECT_FALSE(entry == 2 || entry == 4 || entry == 15 ||
                 (entry >= 127 && entry <= 192) || entry >= 250)
        << "entry " << entry;
  }
  // A picture, not a blank: far more than a handful of colours.
  EXPECT_GT(used.size(), 100u);
}

TEST(DataFilesTest, EarthTextureMeasures296By148WithRadius74) {
  const std::vector<std::uint8_t> file = ReadDataFile("EARTH3.IMG");
  ASSERT_EQ(file.size(), kPaletteBytes + kPictureBytes);
  // The globe's own measurement, kept inside the picture.
  int width = 0;
  while (width + 1 < kWidth && Pixel(file, width + 1, 0) != 0) ++width;
  int height = 0;
  while (height + 1 < kHeight && Pixel(file, 0, height + 1) != 0) ++height;
  EXPECT_EQ(width, 296);
  EXPECT_EQ(height, 148);
  EXPECT_EQ(height / 2, 74);
}

TEST(DataFilesTest, EarthMapAvoidsZeroAndTheClosingSceneEntries) {
  const std::vector<std::uint8_t> file = ReadDataFile("EARTH3.IMG");
  ASSERT_EQ(file.size(), kPaletteBytes + kPictureBytes);
  std::set<int> map_colours;
  for (int v = 0; v < kHeight; ++v) {
    for (int u = 0; u < kWidth; ++u) {
      const int texel = Pixel(file, u, v);
      const bool in_map = u <= 296 && v <= 148;
      if (!in_map) {
        ASSERT_EQ(texel, 0) << "outside the map at " << u << ", " << v;
        continue;
      }
      ASSERT_NE(texel, 0) << "at " << u << ", " << v;
      ASSERT_TRUE(texel != 250 && texel != 254 && texel != 255)
          << "entry " << texel << " at " << u << ", " << v;
      map_colours.insert(texel);
    }
  }
  EXPECT_LE(map_colours.size(), 249u);
  EXPECT_GT(map_colours.size(), 50u);
}

TEST(DataFilesTest, MedievalFontHasInkForPrintableAsciiAndEmptyRecordTails) {
  const std::vector<std::uint8_t> font = ReadDataFile("medieval.fnt");
  ASSERT_EQ(font.size(), 8192u);
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t* record = font.data() + 32 * c;
    if (c >= 33 && c <= 126) {
      EXPECT_FALSE(GlyphIsBlank(record)) << "code " << c;
      // Lines stand 12 rows apart: the last row stays clear so that a
      // descender does not run into the next line's capitals.
      EXPECT_EQ(record[15], 0) << "code " << c;
    }
    EXPECT_TRUE(GlyphIsBlank(record + 16)) << "record tail of code " << c;
  }
  EXPECT_TRUE(GlyphIsBlank(font.data() + 32 * ' '));
}

TEST(DataFilesTest, RomTableIsBlankExactlyForTheBlankCodes) {
  for (int c = 0; c < 256; ++c) {
    const bool blank = GlyphIsBlank(kRomFontTable.data() + 16 * c);
    const bool true_blank = c == 0 || c == 32 || c == 255;
    EXPECT_EQ(blank, true_blank) << "code " << c;
  }
}

TEST(DataFilesTest, RomTableBoxDrawingReachesTheCellEdges) {
  const std::uint8_t* full_block = kRomFontTable.data() + 16 * 0xDB;
  for (int r = 0; r < 16; ++r) EXPECT_EQ(full_block[r], 0xFF) << "row " << r;
  // A horizontal line spans all eight columns; a vertical one all rows.
  const std::uint8_t* horizontal = kRomFontTable.data() + 16 * 0xC4;
  bool spans = false;
  for (int r = 0; r < 16; ++r) spans = spans || horizontal[r] == 0xFF;
  EXPECT_TRUE(spans);
  const std::uint8_t* vertical = kRomFontTable.data() + 16 * 0xB3;
  for (int r = 0; r < 16; ++r) EXPECT_NE(vertical[r], 0) << "row " << r;
  // The capital A of the table is not the full block or a blank.
  const std::uint8_t* a = kRomFontTable.data() + 16 * 'A';
  EXPECT_FALSE(GlyphIsBlank(a));
  EXPECT_NE(a[8], 0xFF);
}

TEST(DataFilesTest, LetterIsDosTextOfShortAsciiLinesEndedByOneCtrlZ) {
  const std::vector<std::uint8_t> letter = ReadDataFile("LETTER.TXT");
  ASSERT_FALSE(letter.empty());
  EXPECT_EQ(letter.back(), 0x1A);
  std::size_t ctrl_z = 0;
  for (std::uint8_t b : letter) ctrl_z += b == 0x1A;
  EXPECT_EQ(ctrl_z, 1u);
  const DosText text = SplitDosText(letter, letter.size() - 1);
  EXPECT_TRUE(text.every_line_ends_in_crlf);
  EXPECT_FALSE(text.has_stray_cr_or_lf);
  // More than two pages of 15 lines, so that paging matters.
  EXPECT_GE(text.lines.size(), 40u);
  EXPECT_LE(text.lines.size(), 80u);
  for (const std::string& line : text.lines) {
    EXPECT_LE(line.size(), 30u) << line;
    for (char ch : line) {
      EXPECT_TRUE(ch >= 32 && ch <= 126) << "in " << line;
    }
  }
  // The first page tells how to page and that Esc goes on.
  std::string first_page;
  for (std::size_t i = 0; i < 15 && i < text.lines.size(); ++i) {
    first_page += text.lines[i] + " ";
  }
  for (const char* words :
       {"PgDn or Enter turns a page", "PgUp turns back", "Down and Up",
        "Home and End", "Press Esc", "the show goes on"}) {
    EXPECT_NE(first_page.find(words), std::string::npos) << words;
  }
}

TEST(DataFilesTest, FinaleFitsTheConsoleAsDosText) {
  const std::vector<std::uint8_t> finale = ReadDataFile("FINALE.TXT");
  ASSERT_FALSE(finale.empty());
  const DosText text = SplitDosText(finale, finale.size());
  EXPECT_TRUE(text.every_line_ends_in_crlf);
  EXPECT_FALSE(text.has_stray_cr_or_lf);
  EXPECT_LE(text.lines.size(), 25u);
  bool box_drawing = false;
  for (const std::string& line : text.lines) {
    EXPECT_LE(line.size(), 79u) << line;
    for (char ch : line) {
      const auto b = static_cast<std::uint8_t>(ch);
      EXPECT_TRUE(b >= 32 && b != 127) << "control byte " << int{b};
      box_drawing = box_drawing || (b >= 0xB3 && b <= 0xDA);
    }
  }
  EXPECT_TRUE(box_drawing);
}

}  // namespace
}  // namespace yule
