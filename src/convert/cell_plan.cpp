#include "convert/cell_plan.h"

#include <string>

#include "convert/convert_error.h"

namespace yule::convert {
namespace {

constexpr int kFirstFree = 0x80;
constexpr int kLastFree = 0xFE;

}  // namespace

CellMap PlanCells(const std::set<char32_t>& newcomers,
                  const std::bitset<256>& taken) {
  CellMap cells;
  auto next = newcomers.begin();
  for (int code = kFirstFree; code <= kLastFree && next != newcomers.end();
       ++code) {
    if (!taken[code]) cells.emplace(*next++, static_cast<std::uint8_t>(code));
  }
  if (next == newcomers.end()) return cells;
  throw ConvertError(
      kExitDataErr,
      "the letter and the titles need cells for " +
          std::to_string(newcomers.size()) +
          " characters code page 437 lacks; the font has room for " +
          std::to_string(cells.size()));
}

}  // namespace yule::convert
