#include "scenes3d/swinging_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TestDisplay;

constexpr std::uint8_t kPicture = 7;
constexpr int kSwingFrames = 90;
constexpr int kTrailFrames = 35;

std::uint8_t At(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// The scene as the show starts it: a picture of one colour on the screen,
// the outline initialised, the pages open.
struct OutlineScene {
  OutlineScene() : outline(t.display) {
    t.platform.VideoMemory().fill(kPicture);
    outline.InitOutline();
    t.screen.OpenPages();
    // Let the display show the start, so that every later change is a frame.
    t.platform.Delay(20);
    t.machine.front_end.set_frame_observer([this](const Frame& frame) {
      if (!frame.changed()) return;
      // The outline never comes near the corner: it tells the picture from
      // the cleared trail background.
      (At(frame.picture.pixels, 5, 5) == kPicture ? swing : trail)
          .push_back(frame.time);
      frames.push_back(frame.picture.pixels);
      refreshes.push_back(frame.refresh);
    });
  }

  void Run() {
    start = t.platform.now();
    outline.RunSwingingOutline();
    end = t.platform.now();
  }

  TestDisplay t;
  SwingingOutline outline;
  std::vector<Nanos> swing;  // when each swing frame showed
  std::vector<Nanos> trail;
  std::vector<Page> frames;
  std::vector<std::int64_t> refreshes;  // the refresh each frame showed at
  Nanos start = 0;
  Nanos end = 0;
};

// Times at which each frame of an undisturbed run showed.
OutlineScene& FullRun() {
  static OutlineScene* scene = [] {
    auto* s = new OutlineScene;
    s->Run();
    return s;
  }();
  return *scene;
}

// Halfway between two frames: inside the 100 ms wait after frame `n`.
Nanos Between(const std::vector<Nanos>& times, int n) {
  return (times[n] + times[n + 1]) / 2;
}

// Where point 1 (-50, 0) lands after a turn by `degrees` about the pivot.
std::pair<int, int> PointOne(int degrees, int dy) {
  const double c = degrees * std::numbers::pi / 180.0;
  return {static_cast<int>(std::lround(149 - 50 * std::cos(c))),
          static_cast<int>(std::lround(99 + 50 * std::sin(c))) + dy};
}

TEST(SwingingOutlineTest, InitOutlineFillsTheTableAndSetsGreen) {
  TestDisplay t;
  SwingingOutline outline(t.display);
  outline.InitOutline();
  const std::vector<Point3> expected = {
      {-50, 0, 0},  {-46, 7, 0},  {-40, 9, 0},  {-41, 14, 0}, {-42, 19, 0},
      {-38, 21, 0}, {-33, 23, 0}, {-33, 26, 0}, {-35, 31, 0}, {-35, 36, 0},
      {-44, 33, 0}, {-49, 33, 0}, {-47, 26, 0}, {-48, 23, 0}, {-54, 15, 0},
      {-51, 9, 0},  {-50, 0, 0},  {0, 0, 0},    {0, 0, 0},    {0, 0, 0}};
  EXPECT_EQ(std::vector<Point3>(outline.outline_points().begin(),
                                outline.outline_points().end()),
            expected);
  EXPECT_EQ(outline.outline_count(), 17);
  const PaletteTable* tables[] = {&t.palette.Palette(), &t.platform.dac()};
  for (const PaletteTable* table : tables) {
    EXPECT_EQ((*table)[250 * 3], 0);
    EXPECT_EQ((*table)[250 * 3 + 1], 63);
    EXPECT_EQ((*table)[250 * 3 + 2], 0);
  }
}

TEST(SwingingOutlineTest, DrawsNinetySwingFramesThenThirtyFiveTrailFrames) {
  OutlineScene& s = FullRun();
  EXPECT_EQ(s.swing.size(), static_cast<std::size_t>(kSwingFrames));
  EXPECT_EQ(s.trail.size(), static_cast<std::size_t>(kTrailFrames));
  // A frame is a page copy, a flip at a retrace and its page pass, then
  // 100 ms: eight refreshes, also where one swing ends and the next begins.
  ASSERT_EQ(s.refreshes.size(), s.swing.size() + s.trail.size());
  for (std::size_t i = 1; i < s.refreshes.size(); ++i) {
    EXPECT_EQ(s.refreshes[i] - s.refreshes[i - 1], 8) << "frame " << i;
  }
  EXPECT_EQ(s.t.screen.plot(), &Screen::PlotToDraw);
  EXPECT_TRUE(s.t.screen.pages_open());
}

TEST(SwingingOutlineTest, FirstFrameHangsFromRowNineteen) {
  OutlineScene& s = FullRun();
  const Page& first = s.frames.front();
  EXPECT_EQ(At(first, 99, 19), SwingingOutline::kColour);
  EXPECT_EQ(At(first, 103, 26), SwingingOutline::kColour);  // point 2
  // Nothing is drawn above the pivot's row.
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(At(first, x, y), kPicture);
  }
}

TEST(SwingingOutlineTest, PivotSinksOneRowAFrameToTheCentre) {
  OutlineScene& s = FullRun();
  // Frame 83 is the fourth swing's way back at 90 degrees, pivot at the
  // centre: point 1 hangs straight below it.
  EXPECT_EQ(At(s.frames[83], 149, 149), SwingingOutline::kColour);
  // Frame 13 is the first at 130 degrees, dy -67.
  const auto [x, y] = PointOne(130, -67);
  EXPECT_EQ(At(s.frames[13], x, y), SwingingOutline::kColour);
}

TEST(SwingingOutlineTest, TrailLeavesSeventeenCopiesInTheBackground) {
  OutlineScene& s = FullRun();
  const Page& background = s.t.screen.BackgroundPage();

  // The same copies, drawn here from the outline's own points.
  TestDisplay expected_display;
  Screen& screen = expected_display.screen;
  screen.OpenPages();
  screen.FillPage(screen.BackgroundPage(), 0);
  screen.SetPlot(&Screen::PlotToBackground);
  std::vector<int> copies;
  for (int t = 10; t >= -310; t -= 20) copies.push_back(t);
  ASSERT_EQ(copies.size(), 17u);
  for (int t : copies) {
    ProjectedPoint p[17];
    RotateAndProject(std::span(s.outline.outline_points().data(), 17), 0, 0,
                     DegToRad(t), 149, 99, 1, p);
    for (int i = 1; i < 17; ++i) {
      screen.DrawLine(p[i].x, p[i].y, p[i - 1].x, p[i - 1].y, 250);
    }
    const auto [x, y] = PointOne(t, 0);
    EXPECT_EQ(At(background, x, y), SwingingOutline::kColour) << "t " << t;
  }
  EXPECT_TRUE(background == screen.BackgroundPage());
}

TEST(SwingingOutlineTest, KeyWaitingAtTheStartDrawsNothing) {
  OutlineScene s;
  s.t.machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  s.Run();
  EXPECT_TRUE(s.frames.empty());
  EXPECT_EQ(At(s.t.screen.BackgroundPage(), 5, 5), kPicture);
  ASSERT_TRUE(s.t.platform.KeyPressed());
  EXPECT_EQ(s.t.platform.ReadKey(), 27);
}

TEST(SwingingOutlineTest, KeyDuringASwingEndsTheSceneWithoutTheTrail) {
  OutlineScene& full = FullRun();
  // One key inside each kind of loop: the first swing's way up, the second
  // swing's way back, and the last swing's last frame.
  for (int n : {5, 40, 89}) {
    OutlineScene s;
    const Nanos key_at =
        n < 89 ? Between(full.swing, n) : full.swing[89] + 50 * kMillisecond;
    s.t.machine.front_end.ScheduleKey(key_at, BiosKey::Extended(45));
    s.Run();
    EXPECT_EQ(s.swing.size(), static_cast<std::size_t>(n + 1)) << "key " << n;
    EXPECT_TRUE(s.trail.empty()) << "key " << n;
    EXPECT_LT(s.end - key_at, 100 * kMillisecond) << "key " << n;
    const Page& background = s.t.screen.BackgroundPage();
    EXPECT_TRUE(std::all_of(background.begin(), background.end(),
                            [](std::uint8_t p) { return p == kPicture; }));
    EXPECT_EQ(s.t.screen.plot(), &Screen::PlotToDraw);
    ASSERT_TRUE(s.t.platform.KeyPressed());
    EXPECT_EQ(s.t.platform.ReadKey(), 0);
    EXPECT_EQ(s.t.platform.ReadKey(), 45);
  }
}

TEST(SwingingOutlineTest, KeyDuringTheTrailIsNotNoticed) {
  OutlineScene& full = FullRun();
  OutlineScene s;
  s.t.machine.front_end.ScheduleKey(Between(full.trail, 5), BiosKey::Plain(27));
  s.Run();
  EXPECT_EQ(s.swing.size(), static_cast<std::size_t>(kSwingFrames));
  EXPECT_EQ(s.trail.size(), static_cast<std::size_t>(kTrailFrames));
  EXPECT_TRUE(s.t.screen.BackgroundPage() == full.t.screen.BackgroundPage());
  ASSERT_TRUE(s.t.platform.KeyPressed());
  EXPECT_EQ(s.t.platform.ReadKey(), 27);
}

TEST(SwingingOutlineTest, TimerFadeDimsEverythingButTheOutline) {
  OutlineScene s;
  PaletteUnit& palette = s.t.palette;
  for (int i = 0; i < 768; ++i) {
    if (i / 3 != 250) palette.Palette()[i] = static_cast<std::uint8_t>(i % 64);
  }
  palette.InstallTimerFade();
  palette.set_fade_stage(1);
  s.Run();
  palette.RemoveTimerFade();
  const PaletteTable* tables[] = {&palette.Palette(), &s.t.platform.dac()};
  for (const PaletteTable* table : tables) {
    for (int i = 0; i < 768; ++i) {
      const int entry = i / 3;
      const int expected = entry == 250 && i % 3 == 1 ? 63 : 0;
      ASSERT_EQ((*table)[i], expected) << "entry " << entry;
    }
  }
}

}  // namespace
}  // namespace yule
