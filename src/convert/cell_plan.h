#ifndef YULE_CONVERT_CELL_PLAN_H_
#define YULE_CONVERT_CELL_PLAN_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace yule::convert {

// The font cell each character code page 437 lacks is written in.
using CellMap = std::map<char32_t, std::uint8_t>;

// The characters given cells.
std::set<char32_t> CharactersOf(const CellMap& cells);

// The character each cell draws: code page 437's (0 for the blank ones),
// or the one planned for it.
using CellCharacters = std::array<char32_t, 256>;
CellCharacters CharactersOfCells(const CellMap& cells);

// Gives each of `newcomers` a cell of its own, in the order of their code
// points, from the cells 80h to FEh that `taken` leaves free (the texts'
// own bytes): B0h to BFh, E0h to FEh, 80h to AFh, C0h to DFh; ASCII, 0 and
// the no-break space FFh are never given. Throws
// ConvertError(kExitDataErr) naming how many are needed and how many fit;
// `what` names the texts there ("the letter and the titles").
CellMap PlanCells(const std::set<char32_t>& newcomers,
                  const std::bitset<256>& taken, const std::string& what);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CELL_PLAN_H_
