#include "convert/cell_plan.h"

#include <string>
#include <utility>

#include "convert/convert_error.h"
#include "convert/cp437_table.h"

namespace yule::convert {
namespace {

// The free cells in the order they are given: shades and box drawing, the
// Greek letters and signs, the accented letters of Western Europe, so that
// a font keeps the characters a text most likely uses for as long as it
// can; C0h to DFh last, whose ninth column on the text screen repeats the
// eighth.
constexpr std::pair<int, int> kFreeRanges[] = {
    {0xB0, 0xBF}, {0xE0, 0xFE}, {0x80, 0xAF}, {0xC0, 0xDF}};

}  // namespace

std::set<char32_t> CharactersOf(const CellMap& cells) {
  std::set<char32_t> characters;
  for (const auto& entry : cells) characters.insert(entry.first);
  return characters;
}

CellCharacters CharactersOfCells(const CellMap& cells) {
  CellCharacters characters{};
  for (int code = 0; code < 256; ++code) characters[code] = Cp437Glyph(code);
  for (const auto& [character, code] : cells) characters[code] = character;
  return characters;
}

CellMap PlanCells(const std::set<char32_t>& newcomers,
                  const std::bitset<256>& taken, const std::string& what) {
  CellMap cells;
  auto next = newcomers.begin();
  for (const auto& [first, last] : kFreeRanges) {
    for (int code = first; code <= last && next != newcomers.end(); ++code) {
      if (!taken[code]) cells.emplace(*next++, static_cast<std::uint8_t>(code));
    }
  }
  if (next == newcomers.end()) return cells;
  throw ConvertError(kExitDataErr,
                     what + " need cells for " +
                         std::to_string(newcomers.size()) +
                         " characters code page 437 lacks; the font has room "
                         "for " +
                         std::to_string(cells.size()));
}

}  // namespace yule::convert
