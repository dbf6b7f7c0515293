#ifndef YULE_PLATFORM_TEXT_SCREEN_H_
#define YULE_PLATFORM_TEXT_SCREEN_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace yule {

// The page of the 80x25 colour text mode, written as the DOS console writes
// it: a cursor that wraps at column 80, CR back to column 0, LF down a row,
// the page scrolling up past the last row. Every other byte is its glyph.
class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellWidth = 9;
  static constexpr int kCellHeight = 16;
  // VGA attribute 07h: light grey on black.
  static constexpr std::uint8_t kLightGrey = 0x07;

  // A character table: 256 glyphs of 16 rows, one byte a row, bit 7
  // leftmost (the ROM table's layout, and what a font load hands the card).
  using CharacterTable = std::array<std::uint8_t, 256 * kCellHeight>;

  struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = kLightGrey;

    bool operator==(const Cell&) const = default;
  };

  TextScreen() { Clear(); }

  // Blank cells, the cursor at the top left.
  void Clear();
  void Write(std::string_view cp437);
  // The text, then CR and LF.
  void WriteLine(std::string_view cp437);

  const Cell& cell(int column, int row) const {
    return cells_[row * kColumns + column];
  }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }

  // The page through the character table as the card draws it: the ninth
  // column of a cell repeats the eighth for the line-drawing characters
  // C0h-DFh and is background for the others.
  void Draw(const CharacterTable& font, TextPicture& out) const;

  // The mode set's colours of the 16 attributes.
  static const TextPalette& Palette();

 private:
  void Put(std::uint8_t character);
  void LineFeed();
  void DrawCell(const CharacterTable& font, int column, int row,
                TextPicture& out) const;

  std::array<Cell, kColumns * kRows> cells_;
  int column_ = 0;
  int row_ = 0;
};

}  // namespace yule

#endif  // YULE_PLATFORM_TEXT_SCREEN_H_
