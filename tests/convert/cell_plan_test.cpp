/*
 * Checks how characters that need a font cell are given one. PlanCells gets the characters, the
 * cells already taken and a phrase that names the texts in its error, and returns a map from
 * character to cell; too few free cells end in a ConvertError.
 */
#include "convert/cell_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert_error.h"

namespace yule {
namespace {

using convert::CellMap;
using convert::ConvertError;
using convert::PlanCells;

TEST(CellPlanTest, NewcomersTakeTheFreeCellsInTheOrderOfTheirCodePoints) {
  std::bitset<256> taken;
  taken.set(0xB0);  // ░ in the text
  taken.set(0xB2);  // ▓
  // Cells 80h to AFh are free here as well, yet the first newcomer gets B1h, so the search does
  // not begin at the bottom of the upper half.
  EXPECT_EQ(PlanCells({U'ś', U'ą', U'ł'}, taken, "the letter and the titles"),
            (CellMap{{U'ą', 0xB1}, {U'ł', 0xB3}, {U'ś', 0xB4}}));
  EXPECT_TRUE(PlanCells({}, taken, "the letter and the titles").empty());
}

TEST(CellPlanTest, MoreNewcomersThanFreeCellsSaysHowManyFit) {
  std::bitset<256> taken;
  for (int code = 0x80; code < 0xF0; ++code) taken.set(code);
  std::set<char32_t> many;
  // 17 characters, U+0100 to U+0110: two more than fit.
  for (char32_t c = 0x100; c < 0x111; ++c) many.insert(c);
  // F0h to FEh: 15 cells, never the no-break space FFh.
  EXPECT_EQ(PlanCells({many.begin(), std::next(many.begin(), 15)}, taken,
                      "the letter and the titles")
                .rbegin()
                ->second,
            0xFE);
  try {
    PlanCells(many, taken, "the letter and the titles");
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.code(), 65);
    EXPECT_EQ(std::string(e.what()),
              "the letter and the titles need cells for 17 characters code "
              "page 437 lacks; the font has room for 15");
  }
}

}  // namespace
}  // namespace yule
