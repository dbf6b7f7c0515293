/*
 * Holds ProgressLine to exact text for fixed states and terminal widths. Each case passes a
 * ProgressState and a column count and compares the returned string, so padding, rounding and the
 * order in which parts drop out are all pinned. A width of 0 stands for an unknown one and is
 * measured against kUnknownColumns.
 */
#include "hosts/render/progress_line.h"

#include <gtest/gtest.h>

namespace yule {
namespace {

// The widest states a render meets, at the usual widths: the line fits
// each, and gives up its parts in order.
TEST(ProgressLineTest, TheLineNeverOutgrowsTheTerminal) {
  // The bar fills by rounding down: 0.999 of 20 cells is 19.98, so 19 are filled, and the
  // percentage shows 99. The 5999 seconds left read 99:59.
  const ProgressState longest{"greeting", 599'990 * kMillisecond, 41'999, 0.999,
                              5999};
  // Minutes do not roll over into hours: 36000 seconds left read 600:00.
  const ProgressState longer_wait{"outline", 123'450 * kMillisecond, 8'641,
                                  0.25, 36'000};
  const ProgressState first{"", 0, 0, 0, std::nullopt};
  const struct {
    const ProgressState& state;
    int columns;
    const char* line;
  } cases[] = {
      {longest, 200,
       "yule-render [###################.] greeting   599.99 s  41999 frames"
       "   99%  99:59 left"},
      {longest, 80,
       "yule-render [#############.] greeting   599.99 s  41999 frames   99%  "
       "99:59 left"},
      {longest, 79,
       "yule-render [############.] greeting   599.99 s  41999 frames   99%  "
       "99:59 left"},
      {longest, 0,
       "yule-render [############.] greeting   599.99 s  41999 frames   99%  "
       "99:59 left"},
      {longest, 66,
       "[###########.] greeting   599.99 s  41999 frames   99%  99:59 left"},
      {longest, 40, "greeting   599.99 s   99%  99:59 left"},
      {longer_wait, 200,
       "yule-render [#####...............] outline    123.45 s  8641 frames"
       "   25%  600:00 left"},
      {longer_wait, 80,
       "yule-render [###...........] outline    123.45 s  8641 frames   25%  "
       "600:00 left"},
      {longer_wait, 79,
       "yule-render [###..........] outline    123.45 s  8641 frames   25%  "
       "600:00 left"},
      {longer_wait, 40, "outline    123.45 s   25%  600:00 left"},
      {first, 0,
       "yule-render [....................]              0.00 s  0 frames    "
       "0%"},
      {first, 40, "             0.00 s  0 frames    0%"},
  };
  for (const auto& c : cases) {
    const std::string line = ProgressLine(c.state, c.columns);
    EXPECT_EQ(line, c.line) << c.columns;
    EXPECT_LE(line.size(), c.columns > 0 ? c.columns : kUnknownColumns);
  }
}

// Narrower than the shortest layout, the line is cut.
TEST(ProgressLineTest, AVeryNarrowTerminalGetsTheLineCut) {
  // The name is padded to 8 characters, then come 3 spaces and a 6-wide time, so the first 12
  // characters are "letter" and six spaces.
  const ProgressState state{"letter", 61'250 * kMillisecond, 1200, 0.5, 42};
  EXPECT_EQ(ProgressLine(state, 12), "letter      ");
  EXPECT_EQ(ProgressLine(state, 1), "l");
}

}  // namespace
}  // namespace yule
