#include "platform/text_screen.h"

#include <algorithm>

namespace yule {
namespace {

constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;

}  // namespace

void TextScreen::Clear() {
  cells_.fill(Cell{});
  column_ = 0;
  row_ = 0;
}

void TextScreen::Write(std::string_view cp437) {
  for (char c : cp437) {
    if (c == kCr) {
      column_ = 0;
    } else if (c == kLf) {
      LineFeed();
    } else {
      Put(static_cast<std::uint8_t>(c));
    }
  }
}

void TextScreen::WriteLine(std::string_view cp437) {
  Write(cp437);
  Write("\r\n");
}

void TextScreen::Put(std::uint8_t character) {
  cells_[row_ * kColumns + column_] = Cell{character, kLightGrey};
  if (++column_ < kColumns) return;
  column_ = 0;
  LineFeed();
}

void TextScreen::LineFeed() {
  if (++row_ < kRows) return;
  // Past the last row the page moves up a row; the new row is blank.
  row_ = kRows - 1;
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
}

void TextScreen::Draw(const CharacterTable& font, TextPicture& out) const {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      DrawCell(font, column, row, out);
    }
  }
}

void TextScreen::DrawCell(const CharacterTable& font, int column, int row,
                          TextPicture& out) const {
  const Cell& at = cell(column, row);
  const std::uint8_t fore = at.attribute & 0x0F;
  const std::uint8_t back = at.attribute >> 4 & 0x07;
  const bool line_drawing = at.character >= 0xC0 && at.character <= 0xDF;
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t bits = font[at.character * kCellHeight + y];
    std::uint8_t* pixel = out.data() +
                          (row * kCellHeight + y) * kTextScreenWidth +
                          column * kCellWidth;
    for (int x = 0; x < 8; ++x) pixel[x] = (bits & (0x80 >> x)) ? fore : back;
    pixel[8] = line_drawing && (bits & 1) ? fore : back;
  }
}

const TextPalette& TextScreen::Palette() {
  // The EGA colours the BIOS loads for the 16 attributes.
  static constexpr TextPalette kPalette = {
      0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42,
      0,  42, 42, 21, 0,  42, 42, 42, 21, 21, 21, 21, 21, 63, 21, 63,
      21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};
  return kPalette;
}

}  // namespace yule
