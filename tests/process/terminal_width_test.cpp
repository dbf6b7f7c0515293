#include "process/terminal_width.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace yule {
namespace {

// Off a terminal (a pipe) the width is COLUMNS, when that is a width.
TEST(TerminalWidthTest, OffATerminalColumnsTellsTheWidth) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const struct {
    const char* columns;
    int width;
  } cases[] = {{"100", 100}, {"1", 1},     {"9999", 9999}, {nullptr, 0},
               {"", 0},      {"0", 0},     {"-80", 0},     {"80x", 0},
               {" 80", 0},   {"10000", 0}, {"wide", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalColumns(ends[1], c.columns), c.width)
        << (c.columns ? c.columns : "none");
  }
  EXPECT_EQ(TerminalColumns(-1, "72"), 72);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace yule
