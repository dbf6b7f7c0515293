// The window at the show's end: the text screen stays until the user ends
// it, and yule then exits with the show's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/x11_close.h"
#include "apps/yule_process.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using std::chrono::milliseconds;
using testing::Grab;
using testing::GrabWindow;
using testing::MissingDisplay;
using testing::SendKeys;
using testing::TempDir;
using testing::WaitFor;
using testing::YuleProcess;

// Where a grab of the window is lit: its bounding box, and whether the text
// mode's light grey (AAh) is in it; every pixel must be a grey.
struct Lit {
  int x1 = 0, y1 = 0;
  bool light_grey = false;
  bool all_grey = true;
};

Lit LitPart(const Grab& grab) {
  Lit lit;
  for (int y = 0; y < grab.height; ++y) {
    for (int x = 0; x < grab.width; ++x) {
      const auto* rgb = reinterpret_cast<const unsigned char*>(
          grab.rgb.data() + 3 * (static_cast<std::size_t>(y) * grab.width + x));
      lit.all_grey = lit.all_grey && rgb[0] == rgb[1] && rgb[1] == rgb[2] &&
                     rgb[0] <= 0xAA;
      if (rgb[0] == 0) continue;
      lit.x1 = std::max(lit.x1, x + 1);
      lit.y1 = std::max(lit.y1, y + 1);
      lit.light_grey = lit.light_grey || rgb[0] == 0xAA;
    }
  }
  return lit;
}

class WindowTextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::optional<std::string> missing = MissingDisplay()) {
      GTEST_SKIP() << *missing;
    }
    dir_.CopyAllData();
  }

  // Waits until the window shows a text screen that holds `line` alone, at
  // its top, wrapped at 80 columns: its lit part ends in the line's last
  // row and its widest row's last column (960x720: a cell is 12 x 28.8).
  void ExpectTextScreen(YuleProcess& yule, const std::string& window,
                        const std::string& line) {
    const int rows = static_cast<int>((line.size() + 79) / 80);
    const int columns =
        static_cast<int>(std::min<std::size_t>(line.size(), 80));
    std::optional<Lit> lit;
    EXPECT_TRUE(WaitFor(
        [&] {
          std::optional<Grab> grab = GrabWindow(window);
          if (!grab || grab->width != 960 || grab->height != 720) return false;
          lit = LitPart(*grab);
          return lit->light_grey && lit->y1 <= rows * 30;
        },
        milliseconds(20000)))
        << yule.err();
    ASSERT_TRUE(lit.has_value());
    EXPECT_TRUE(lit->all_grey);
    EXPECT_GT(lit->y1, (rows - 1) * 30);
    EXPECT_LE(lit->x1, columns * 12 + 1);
    EXPECT_GT(lit->x1, (columns - 1) * 12);
    // It waits for the user, not for the show.
    EXPECT_TRUE(yule.running());
  }

  TempDir dir_;
};

TEST_F(WindowTextScreenTest, TheClosingTextStaysUntilAKey) {
  dir_.Write("FINALE.TXT", "Bye\r\n");
  YuleProcess yule(dir_.path(), false, {});
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "alt+x");
  ExpectTextScreen(yule, window, "Bye");
  // The terminal has had the closing text all along.
  EXPECT_EQ(yule.out(), "Bye\n");
  SendKeys(window, "space");
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();
}

TEST_F(WindowTextScreenTest, FinaleFntDrawsTheClosingText) {
  dir_.Write("FINALE.TXT", "Bye\r\n");
  // Solid cells for the three letters, blank glyphs for the rest.
  std::string font(4096, '\0');
  for (char c : {'B', 'y', 'e'}) font.replace(c * 16, 16, 16, '\xFF');
  dir_.Write("FINALE.FNT", font);
  YuleProcess yule(dir_.path(), false, {});
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "alt+x");
  ExpectTextScreen(yule, window, "Bye");
  // The top row of the first cell, blank in the ROM font's "B", is lit.
  std::optional<Grab> grab = GrabWindow(window);
  ASSERT_TRUE(grab.has_value());
  ASSERT_EQ(grab->width, 960);
  EXPECT_EQ(grab->rgb.substr(3 * (1 * 960 + 2), 3), "\xAA\xAA\xAA");
  SendKeys(window, "space");
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();
}

TEST_F(WindowTextScreenTest, ARuntimeErrorStaysUntilAClickAndKeepsItsCode) {
  // A tree picture that ends too soon: run-time error 100 at the start.
  dir_.Write("TREEPIC.IMG", std::string(1000, '\0'));
  YuleProcess yule(dir_.path(), false, {});
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  const std::string line =
      "Runtime error 100: TREEPIC.IMG: read past end of file";
  ExpectTextScreen(yule, window, line);
  EXPECT_EQ(yule.err().rfind(line + "\n", 0), 0u) << yule.err();
  testing::CommandSucceeds("xdotool mousemove --window " + window +
                           " 480 360 click 1");
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 100) << yule.err();
}

// Errors that end the show before its first frame, in the text mode.
struct EarlyError {
  const char* name;
  std::function<void(TempDir&)> make;
  std::string line;
  int code;
};

void PrintTo(const EarlyError& error, std::ostream* out) { *out << error.name; }

class WindowEarlyErrorTest : public WindowTextScreenTest,
                             public ::testing::WithParamInterface<EarlyError> {
};

TEST_P(WindowEarlyErrorTest, TheWindowShowsTheErrorUntilAKey) {
  GetParam().make(dir_);
  YuleProcess yule(dir_.path(), false, {});
  // A window that never maps is left only by the text screen's own hold of
  // 30 s: 20 s tells the two apart.
  const std::string window = yule.FindWindow(milliseconds(20000));
  ASSERT_FALSE(window.empty()) << yule.err();
  ExpectTextScreen(yule, window, GetParam().line);
  EXPECT_EQ(yule.err().rfind(GetParam().line + "\n", 0), 0u) << yule.err();
  SendKeys(window, "space");
  EXPECT_EQ(yule.Wait(milliseconds(10000)), GetParam().code) << yule.err();
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheFirstFrame, WindowEarlyErrorTest,
    ::testing::Values(
        EarlyError{"TooLongATitle",
                   [](TempDir& dir) {
                     dir.Write("TITLES.TXT", std::string(30, 'a') + "\r\n");
                   },
                   "Runtime error 201: TITLES.TXT: the banner's title \"" +
                       std::string(30, 'a') +
                       "\" is 30 characters long in code page 437, more "
                       "than the 28 it has room for",
                   201},
        EarlyError{"TitlesAFolder",
                   [](TempDir& dir) {
                     std::filesystem::create_directory(dir.path() /
                                                       "TITLES.TXT");
                   },
                   "Runtime error 5: TITLES.TXT: access denied", 5}),
    [](const ::testing::TestParamInfo<EarlyError>& info) {
      return std::string(info.param.name);
    });

TEST_F(WindowTextScreenTest, ClosingTheWindowEndsTheTextScreen) {
  dir_.Write("FINALE.TXT", "Bye\r\n");
  YuleProcess yule(dir_.path(), false, {});
  const std::string window = yule.FindWindow(milliseconds(10000));
  ASSERT_FALSE(window.empty()) << yule.err();
  SendKeys(window, "Escape");
  ExpectTextScreen(yule, window, "Bye");
  EXPECT_TRUE(testing::RequestWindowClose(window));
  EXPECT_EQ(yule.Wait(milliseconds(10000)), 0) << yule.err();
}

}  // namespace
}  // namespace yule
