#include "hosts/render/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace yule {
namespace {

// Room for the whole line.
int Wide() { return 200; }

TEST(ProgressBarTest, ARangeIsDoneInProportion) {
  std::ostringstream out;
  ProgressBar progress(out, true, 10 * kSecond, 20 * kSecond, Wide);
  EXPECT_DOUBLE_EQ(progress.Done("tree", 10 * kSecond), 0);
  EXPECT_DOUBLE_EQ(progress.Done("pen", 15 * kSecond), 0.5);
  progress.Update("pen", 15 * kSecond, 7);
  EXPECT_NE(out.str().find("[##########..........] pen"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(" 7 frames   50%"), std::string::npos) << out.str();
}

// The bar and the percentage tell the same share (the first draw is never
// held back, so each bar draws once).
TEST(ProgressBarTest, TheBarFillsByThePercentage) {
  struct Case {
    Nanos time;
    const char* bar;
    const char* percent;
  };
  for (const Case& c :
       {Case{0, "[....................] tree", "   0%"},
        Case{12'500 * kMillisecond, "[#####...............]", "  25%"},
        Case{41 * kSecond, "[################....]", "  82%"},
        Case{50 * kSecond, "[####################]", " 100%"}}) {
    std::ostringstream out;
    ProgressBar progress(out, true, 0, 50 * kSecond, Wide);
    progress.Update("tree", c.time, 1);
    EXPECT_NE(out.str().find(c.bar), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(c.percent), std::string::npos) << out.str();
  }
}

TEST(ProgressBarTest, TheWholeShowIsReckonedByItsScenes) {
  std::ostringstream out;
  ProgressBar progress(out, false);
  // The usual scenes last 44.089 s; a planned letter of 20 s makes 48.094.
  progress.ExpectScene("letter", 20 * kSecond);
  EXPECT_DOUBLE_EQ(progress.Done("tree", 0), 0);
  EXPECT_NEAR(progress.Done("tree", 1 * kSecond), 1 / 48.094, 1e-9);
  // A scene that runs long stays below its end.
  EXPECT_NEAR(progress.Done("tree", 9 * kSecond), 0.95 * 3.053 / 48.094, 1e-9);
  // A scene cut short: the next starts where the usual lengths put it.
  EXPECT_NEAR(progress.Done("outline", 2 * kSecond), 3.053 / 48.094, 1e-9);
  EXPECT_NEAR(progress.Done("greeting", 40 * kSecond),
              (48.094 - 2.940) / 48.094, 1e-9);
  EXPECT_EQ(out.str(), "");
}

// Takes nothing of its first `failures` writes, then everything.
class FlakyOutput : public std::stringbuf {
 public:
  explicit FlakyOutput(int failures) : failures_(failures) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    if (failures_-- > 0) return 0;
    return std::stringbuf::xsputn(text, size);
  }

 private:
  int failures_;
};

// A draw or a wipe that fails (a write cut short by a signal) leaves the
// stream good for the line after it.
TEST(ProgressBarTest, AFailedDrawLeavesTheStreamWritable) {
  for (const int failures : {1, 2}) {
    FlakyOutput buffer(failures);
    std::ostream err(&buffer);
    ProgressBar progress(err, true, 0, 50 * kSecond, Wide);
    progress.Update("tree", 0, 1);
    progress.Clear();
    err << "after\n";
    EXPECT_TRUE(buffer.str().ends_with("after\n")) << failures;
  }
}

}  // namespace
}  // namespace yule
