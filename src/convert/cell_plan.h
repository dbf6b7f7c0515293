#ifndef YULE_CONVERT_CELL_PLAN_H_
#define YULE_CONVERT_CELL_PLAN_H_

#include <bitset>
#include <cstdint>
#include <map>
#include <set>

namespace yule::convert {

// The font cell each character code page 437 lacks is written in.
using CellMap = std::map<char32_t, std::uint8_t>;

// Gives each of `newcomers` a cell of its own, in the order of their code
// points, from the cells 80h to FEh that `taken` leaves free (the texts'
// own bytes); ASCII, 0 and the no-break space FFh are never given. Throws
// ConvertError(kExitDataErr) naming how many are needed and how many fit.
CellMap PlanCells(const std::set<char32_t>& newcomers,
                  const std::bitset<256>& taken);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CELL_PLAN_H_
