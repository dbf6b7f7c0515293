#include "scenes2d/greetings_banner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rom_font_table.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestDisplay;

constexpr std::uint8_t kText = 4;
constexpr std::uint8_t kOutline = 127;

std::uint8_t At(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

std::vector<int> Entry(const PaletteTable& table, int index) {
  return {table[index * 3], table[index * 3 + 1], table[index * 3 + 2]};
}

// A font whose glyphs are solid 8x16 blocks, with noise in the halves of the
// records that are dropped.
std::vector<std::uint8_t> SolidFont() {
  std::vector<std::uint8_t> bytes(8192);
  for (int i = 0; i < 8192; ++i) bytes[i] = (i % 32) < 16 ? 0xFF : 0x5A;
  return bytes;
}

// Text columns of "Christmas Greetz!" at x0 = 75.
bool IsTextColumn(int x) {
  return x >= 75 && x < 75 + 170 && (x - 75) % 10 < 8;
}

int FirstRowWith(const Page& page, int x, std::uint8_t colour) {
  for (int y = 0; y < kScreenHeight; ++y) {
    if (At(page, x, y) == colour) return y;
  }
  return -1;
}

class BannerDrawTest : public ::testing::Test {
 protected:
  BannerDrawTest() : t(Dir()), banner(t.display) {
    t.font.LoadFont("medieval.fnt");
  }

  const std::filesystem::path& Dir() {
    dir.Write("medieval.fnt", SolidFont());
    return dir.path();
  }

  TempDir dir;
  TestDisplay t;
  GreetingsBanner banner;
};

TEST(BannerColourTest, RunsDiagonallyOverEntries129To192) {
  struct Case {
    int x, y, colour;
  };
  const std::vector<Case> cases = {
      {0, 0, 192},    {1, 0, 129},    {0, 1, 129},     {32, 0, 160},
      {0, 33, 161},   {64, 0, 192},   {65, 0, 129},    {30, 35, 129},
      {-100, 0, 156}, {-1, -63, 192}, {319, 199, 134},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GreetingsBanner::BannerColour(static_cast<std::int16_t>(c.x),
                                            static_cast<std::int16_t>(c.y)),
              c.colour)
        << c.x << "," << c.y;
  }
}

TEST_F(BannerDrawTest, PaletteIsATriangleRamp) {
  banner.SetBannerPalette();
  const PaletteTable& palette = t.palette.Palette();
  EXPECT_EQ(Entry(palette, 127), (std::vector<int>{32, 32, 0}));
  EXPECT_EQ(Entry(palette, 129), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Entry(palette, 160), (std::vector<int>{32, 32, 0}));
  EXPECT_EQ(Entry(palette, 161), (std::vector<int>{32, 32, 0}));
  EXPECT_EQ(Entry(palette, 190), (std::vector<int>{3, 3, 0}));
  EXPECT_EQ(Entry(palette, 192), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Entry(palette, 128), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Entry(palette, 193), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(t.platform.dac().begin() + 127 * 3,
                                      t.platform.dac().begin() + 193 * 3),
            std::vector<std::uint8_t>(palette.begin() + 127 * 3,
                                      palette.begin() + 193 * 3));
}

TEST_F(BannerDrawTest, FlatAtSagOne) {
  banner.DrawBanner(1);
  const Page& page = t.screen.DrawPage();
  for (int x = 76; x <= 244; ++x) {
    for (int y = 0; y < kScreenHeight; ++y) {
      std::uint8_t expected = 0;
      if (y == 45 || y == 70) {
        expected = kOutline;
      } else if (y > 45 && y < 70) {
        expected = IsTextColumn(x) && y >= 50 && y <= 65
                       ? kText
                       : static_cast<std::uint8_t>(129 + (x + y + 63) % 64);
      }
      ASSERT_EQ(At(page, x, y), expected) << x << "," << y;
    }
  }
  // The outer edges from row 45 down, where the tails join them.
  for (int x : {70, 250}) {
    EXPECT_EQ(FirstRowWith(page, x, kOutline), 45);
    for (int y = 45; y <= 73; ++y) EXPECT_EQ(At(page, x, y), kOutline) << y;
    EXPECT_EQ(At(page, x, 74), 0);
  }
}

TEST_F(BannerDrawTest, EndsAreNotchedTails) {
  banner.DrawBanner(1);
  const Page& page = t.screen.DrawPage();
  struct Row {
    int y, left_outer, right_outer;
  };
  // Below the body the whole tail shows; within it, only what lies outside.
  for (const Row& row :
       std::vector<Row>{{73, 60, 260}, {72, 61, 259}, {71, 62, 258}}) {
    EXPECT_EQ(At(page, row.left_outer - 1, row.y), 0) << row.y;
    for (int x = row.left_outer; x <= 75; ++x) {
      EXPECT_EQ(At(page, x, row.y), kOutline) << x << "," << row.y;
    }
    EXPECT_EQ(At(page, 76, row.y), 0);
    EXPECT_EQ(At(page, 244, row.y), 0);
    for (int x = 245; x <= row.right_outer; ++x) {
      EXPECT_EQ(At(page, x, row.y), kOutline) << x << "," << row.y;
    }
    EXPECT_EQ(At(page, row.right_outer + 1, row.y), 0) << row.y;
  }
  // The notch's deepest row and the top row of the tails.
  EXPECT_EQ(At(page, 66, 66), 0);
  EXPECT_EQ(At(page, 67, 66), kOutline);
  EXPECT_EQ(At(page, 253, 66), kOutline);
  EXPECT_EQ(At(page, 254, 66), 0);
  EXPECT_EQ(At(page, 59, 59), 0);
  EXPECT_EQ(At(page, 60, 59), kOutline);
  EXPECT_EQ(At(page, 260, 59), kOutline);
  EXPECT_EQ(FirstRowWith(page, 60, kOutline), 59);
  EXPECT_EQ(At(page, 60, 74), 0);
}

TEST_F(BannerDrawTest, StepsAtSagEleven) {
  banner.DrawBanner(11);
  const Page& page = t.screen.DrawPage();
  // The ribbon steps every 8 pixels from x = 78, mirrored on the right.
  for (int x = 71; x <= 160; ++x) {
    int shift = 0;
    for (int step = 78; step <= 150; step += 8) shift += x >= step;
    EXPECT_EQ(FirstRowWith(page, x, kOutline), 45 + shift) << x;
    EXPECT_EQ(FirstRowWith(page, 320 - x, kOutline), 45 + shift) << x;
    EXPECT_EQ(At(page, x, 70 + shift), kOutline) << x;
    EXPECT_EQ(At(page, 320 - x, 70 + shift), kOutline) << x;
  }
  EXPECT_EQ(FirstRowWith(page, 160, kOutline), 55);
  // The text steps every 7 pixels from x = 82, and on the right at
  // x <= 238, 231 ... 175.
  for (int x = 75; x < 245; ++x) {
    if (!IsTextColumn(x)) {
      EXPECT_EQ(FirstRowWith(page, x, kText), -1) << x;
      continue;
    }
    int shift = 0;
    if (x < 160) {
      for (int step = 82; step <= 145; step += 7) shift += x >= step;
    } else {
      for (int step = 238; step >= 175; step -= 7) shift += x <= step;
    }
    EXPECT_EQ(FirstRowWith(page, x, kText), 50 + shift) << x;
  }
}

TEST_F(BannerDrawTest, GradientUsesOnly129To192) {
  for (int sag = 1; sag <= 11; ++sag) {
    t.screen.DrawPage().fill(0);
    banner.DrawBanner(static_cast<std::uint8_t>(sag));
    for (std::uint8_t p : t.screen.DrawPage()) {
      ASSERT_TRUE(p == 0 || p == kText || p == kOutline ||
                  (p >= 129 && p <= 192))
          << "sag " << sag << " colour " << int{p};
    }
  }
}

TEST_F(BannerDrawTest, CycleMovesTheRampFourEntriesUp) {
  PaletteTable& palette = t.palette.Palette();
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i % 61);
  const PaletteTable old = palette;
  banner.CyclePalette(128, 192, -2);
  EXPECT_EQ(Entry(palette, 132), Entry(old, 128));
  EXPECT_EQ(Entry(palette, 129), Entry(old, 190));
  EXPECT_EQ(Entry(palette, 128), Entry(old, 189));
  EXPECT_EQ(Entry(palette, 192), Entry(old, 188));
  for (int j = 133; j <= 192; ++j) {
    EXPECT_EQ(Entry(palette, j), Entry(old, j - 4)) << j;
  }
  for (int j : {0, 127, 193, 255}) EXPECT_EQ(Entry(palette, j), Entry(old, j));
  EXPECT_EQ(t.platform.dac(), palette);
}

TEST_F(BannerDrawTest, CycleStaysInsideThePalette) {
  PaletteTable& palette = t.palette.Palette();
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i % 61);
  const PaletteTable old = palette;
  // Sources below entry 0 are skipped; the rest rotate as usual.
  banner.CyclePalette(0, 10, -5);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(Entry(palette, j), Entry(old, j));
  for (int j = 5; j <= 10; ++j) {
    EXPECT_EQ(Entry(palette, j), Entry(old, j - 5));
  }
  // An empty range changes nothing.
  const PaletteTable before = palette;
  banner.CyclePalette(20, 19, 3);
  banner.CyclePalette(250, 300, 10);
  EXPECT_EQ(Entry(palette, 250), Entry(before, 255));
  EXPECT_EQ(Entry(palette, 19), Entry(before, 19));
}

// The banner's run, seen through the frames the machine presents.
struct Recorder {
  explicit Recorder(HeadlessFrontEnd& front_end) {
    front_end.set_frame_observer([this](const Frame& frame) {
      if (!have_last || frame.picture.pixels != last) {
        refreshes.push_back(frame.refresh);
        sags.push_back(FirstRowWith(frame.picture.pixels, 160, kOutline) - 44);
        for (std::uint8_t p : frame.picture.pixels) {
          if (!(p == 0 || p == kText || p == kOutline ||
                (p >= 129 && p <= 192))) {
            ++stray_pixels;
          }
        }
        last = frame.picture.pixels;
        have_last = true;
      }
    });
  }

  Page last{};
  bool have_last = false;
  std::vector<std::int64_t> refreshes;
  std::vector<int> sags;
  int stray_pixels = 0;
};

TEST(BannerSceneTest, ShowsFiftyFramesOfRisingAndFallingSag) {
  TempDir dir;
  dir.Write("medieval.fnt", SolidFont());
  TestDisplay t(dir.path());
  Recorder recorder(t.machine.front_end);
  GreetingsBanner banner(t.display);
  banner.RunGreetingsBanner();
  t.platform.Delay(50);  // presents the last flip
  std::vector<int> sags;
  for (int s = 1; s <= 10; ++s) sags.push_back(s);
  for (int s = 11; s >= 2; --s) sags.push_back(s);
  for (int s = 1; s <= 10; ++s) sags.push_back(s);
  for (int s = 11; s >= 2; --s) sags.push_back(s);
  for (int s = 1; s <= 10; ++s) sags.push_back(s);
  // The first recorded frame is the empty screen before the banner.
  ASSERT_EQ(recorder.sags.size(), 51u);
  EXPECT_EQ(std::vector<int>(recorder.sags.begin() + 1, recorder.sags.end()),
            sags);
  for (std::size_t i = 2; i < recorder.refreshes.size(); ++i) {
    EXPECT_EQ(recorder.refreshes[i] - recorder.refreshes[i - 1], 2) << i;
  }
  EXPECT_EQ(recorder.stray_pixels, 0);
  EXPECT_EQ(banner.BannerReversals(), 5);
  EXPECT_EQ(banner.BannerSag(), 11);
  EXPECT_FALSE(t.screen.pages_open());
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
  EXPECT_EQ(t.font.Row('C', 0), 0xFF);
  EXPECT_EQ(t.font.Row('C', 15), 0xFF);
  EXPECT_EQ(Entry(t.palette.Palette(), 4), (std::vector<int>{63, 0, 0}));
  EXPECT_FALSE(t.platform.KeyPressed());
}

TEST(BannerSceneTest, WaitingKeyShowsOneFrameAndStaysUnread) {
  TempDir dir;
  TestDisplay t(dir.path());
  t.palette.SetColor(128, 7, 8, 9);
  t.screen.VideoMemory().fill(3);
  t.machine.front_end.ScheduleKey(0, BiosKey::Plain(' '));
  t.platform.Delay(1);
  Recorder recorder(t.machine.front_end);
  GreetingsBanner banner(t.display);
  banner.RunGreetingsBanner();
  t.platform.Delay(50);
  ASSERT_EQ(recorder.sags.size(), 2u);
  EXPECT_EQ(recorder.sags[1], 1);
  // The background shows around the banner.
  EXPECT_EQ(At(recorder.last, 0, 0), 3);
  EXPECT_EQ(At(t.screen.VideoMemory(), 160, 44), 3);
  // One palette step: the ramp moved four entries up, bringing 128 along.
  EXPECT_EQ(Entry(t.palette.Palette(), 132), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(Entry(t.palette.Palette(), 129), (std::vector<int>{3, 3, 0}));
  EXPECT_EQ(t.platform.dac(), t.palette.Palette());
  // Without the font file the built-in table is used.
  EXPECT_EQ(t.font.Glyphs(), kRomFontTable);
  EXPECT_FALSE(t.screen.pages_open());
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
  ASSERT_TRUE(t.platform.KeyPressed());
  EXPECT_EQ(t.platform.ReadKey(), ' ');
}

}  // namespace
}  // namespace yule
