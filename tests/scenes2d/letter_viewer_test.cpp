/*
 * Drives the letter viewer on an emulated machine and checks which line tops the page after a key,
 * how a text is split into lines, and which pixels a page gets. LetterScene writes the font and
 * the letter into a temporary folder; its Run() schedules the keys ahead, lets the viewer run to
 * its end and collects the first line of each render. The loading tests use a bare LetterViewer,
 * and the pixel tests draw through the scene without running the viewer. The last two tests run
 * viewer and snowfall together and look at the frames or the video memory.
 */
#include "scenes2d/letter_viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/heap.h"
#include "scenes2d/letter_fixture.h"
#include "scenes2d/snowfall.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::KnownFont;
using testing::NumberedLines;
using testing::TempDir;
using testing::TestDisplay;

constexpr std::uint8_t kGreen = LetterViewer::kGreen;
constexpr std::uint8_t kRed = LetterViewer::kRed;

// Scan codes, which become keys through Ext(). The plain keys used below are character codes
// instead: 13 for Enter and 27 for Esc.
constexpr std::uint8_t kHome = 0x47;
constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kPgUp = 0x49;
constexpr std::uint8_t kEnd = 0x4F;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kPgDn = 0x51;
constexpr std::uint8_t kF1 = 59;

// The same number is a different key in each form: Ext(27) and Plain(27) both end the viewer, but
// only the extended one renders first.
BiosKey Ext(std::uint8_t scan) { return BiosKey::Extended(scan); }
BiosKey Plain(std::uint8_t code) { return BiosKey::Plain(code); }

// Rows lie one after another, so x and y must be on the page: an x of kScreenWidth would read
// column 0 of the next row.
std::uint8_t Pixel(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// The letter scene as the show sets it up: known font, pages open, letter
// page held, colours set and the snow falling from the tick.
class LetterScene {
 public:
  // Prepare() runs while td_ is being initialised, so both files are in the folder before the
  // display is built on it and LoadFont() reads from it.
  explicit LetterScene(const std::string& letter) : td_(Prepare(letter)) {
    td_.font.LoadFont("medieval.fnt");
    td_.screen.OpenPages();
    letter_page_ = td_.platform.AllocateBlock();
    viewer_.SetLetterColours();
    snow_.InitSnowHeap();
    snow_.InitSnow();
  }

  // Each key 100 ms after the one before; then the viewer runs to its end.
  // Returns the first line of every render, the opening one included.
  std::vector<int> Run(const std::vector<BiosKey>& keys) {
    // RunLetterViewer() does not return until the viewer ends, so all keys are scheduled
    // beforehand, the first one 100 ms from now.
    Nanos at = td_.platform.now();
    for (const BiosKey& key : keys) {
      at += 100 * kMillisecond;
      td_.machine.front_end.ScheduleKey(at, key);
    }
    std::vector<int> firsts;
    int seen = 0;
    td_.machine.front_end.set_frame_observer([&](const Frame&) {
      // The render count is sampled once a frame. Two renders between frames would hide the first
      // line of the earlier one, hence the check that the count grows by exactly one.
      if (viewer_.renders() != seen) {
        EXPECT_EQ(viewer_.renders(), seen + 1) << "two renders in one frame";
        seen = viewer_.renders();
        firsts.push_back(viewer_.rendered_first_line());
      }
    });
    snow_.StartSnow();
    viewer_.RunLetterViewer("LETTER.TXT", *letter_page_);
    snow_.StopSnow();
    // The viewer can return before another frame is presented, and then the observer has not seen
    // the last render; it is added here.
    if (viewer_.renders() != seen)
      firsts.push_back(viewer_.rendered_first_line());
    // The observer holds references to the locals seen and firsts, so it must be gone before they
    // are.
    td_.machine.front_end.set_frame_observer(nullptr);
    return firsts;
  }

  TestDisplay& td() { return td_; }
  LetterViewer& viewer() { return viewer_; }
  Snowfall& snow() { return snow_; }
  Page& letter_page() { return *letter_page_; }

 private:
  // Uses dir_ during the construction of td_, which works only because dir_ is declared, and so
  // constructed, first.
  const std::filesystem::path& Prepare(const std::string& letter) {
    dir_.Write("medieval.fnt", KnownFont());
    dir_.Write("LETTER.TXT", letter);
    return dir_.path();
  }

  // The order of these members matters: td_ needs the files in dir_, the viewer and the snow need
  // td_.display, and the page, declared last, is released before the platform that allocated it.
  TempDir dir_;
  TestDisplay td_;
  LetterViewer viewer_{td_.display};
  Snowfall snow_{td_.display};
  Block letter_page_;
};

// The parentheses select the count-and-value constructor; braces would make a vector of the two
// numbers.
std::vector<int> Repeat(int value, int count) {
  return std::vector<int>(count, value);
}

// Entry n of the table starts at byte 3n, in the order red, green, blue: entry 4 is bytes 12 to 14
// and entry 2 bytes 6 to 8. 63 is the full intensity of a 6-bit DAC.
TEST(LetterViewerTest, ColoursAreRedThenGreen) {
  LetterScene scene("");
  const PaletteTable& dac = scene.td().platform.dac();
  EXPECT_EQ(dac[4 * 3], 63);
  EXPECT_EQ(dac[4 * 3 + 1], 0);
  EXPECT_EQ(dac[4 * 3 + 2], 0);
  EXPECT_EQ(dac[2 * 3], 0);
  EXPECT_EQ(dac[2 * 3 + 1], 63);
  EXPECT_EQ(dac[2 * 3 + 2], 0);
}

// Eight renders for eight keys: the opening one and one for each of the first seven keys. The
// closing plain Esc renders nothing.
TEST(LetterViewerTest, EmptyLetterStaysOnLineOneForEveryKey) {
  LetterScene scene("");
  std::vector<int> firsts =
      scene.Run({Ext(kUp), Ext(kDown), Ext(kPgUp), Ext(kPgDn), Plain(13),
                 Ext(kHome), Ext(kEnd), Plain(27)});
  EXPECT_EQ(scene.viewer().letter_line_count(), 0);
  EXPECT_EQ(firsts, Repeat(1, 8));
  const Page blank{};
  EXPECT_EQ(scene.letter_page(), blank);
  EXPECT_EQ(scene.td().screen.BackgroundPage(), blank);
}

TEST(LetterViewerTest, FifteenLinesFitOnOnePage) {
  LetterScene scene(NumberedLines(15));
  std::vector<int> firsts =
      scene.Run({Ext(kEnd), Ext(kDown), Ext(kPgDn), Plain(13), Plain(27)});
  EXPECT_EQ(scene.viewer().letter_line_count(), 15);
  EXPECT_EQ(firsts, Repeat(1, 5));
}

// PgDn moves 14 lines, so one line of the old page stays in view: 1, 15, 29 up to 183. The next
// step would be 197 but stops at 186, the first line of the last page, since 200 of the 250 lines
// are kept and 200 - 14 = 186.
TEST(LetterViewerTest, LongLetterPagesDownToTheLastPage) {
  LetterScene scene(NumberedLines(250));
  std::vector<BiosKey> keys(15, Ext(kPgDn));
  keys.push_back(Plain(27));
  std::vector<int> firsts = scene.Run(keys);
  EXPECT_EQ(scene.viewer().letter_line_count(), 200);
  EXPECT_EQ(scene.viewer().LetterLine(200), "L200");
  EXPECT_EQ(scene.viewer().LetterLine(201), "");
  EXPECT_EQ(firsts, (std::vector<int>{1, 15, 29, 43, 57, 71, 85, 99, 113, 127,
                                      141, 155, 169, 183, 186, 186}));
}

struct KeyCase {
  std::string name;
  std::vector<BiosKey> keys;  // Esc follows
  std::vector<int> firsts;    // after the opening render
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTableTest : public ::testing::TestWithParam<KeyCase> {};

// The 1 put in front stands for the opening render, and the appended Esc makes the viewer return.
TEST_P(KeyTableTest, MovesTheFirstLine) {
  const KeyCase& c = GetParam();
  LetterScene scene(NumberedLines(250));
  std::vector<BiosKey> keys = c.keys;
  keys.push_back(Plain(27));
  std::vector<int> expected{1};
  expected.insert(expected.end(), c.firsts.begin(), c.firsts.end());
  EXPECT_EQ(scene.Run(keys), expected);
}

std::vector<BiosKey> Downs(int count) {
  return std::vector<BiosKey>(count, Ext(kDown));
}

std::vector<BiosKey> Then(std::vector<BiosKey> keys,
                          std::initializer_list<BiosKey> more) {
  keys.insert(keys.end(), more);
  return keys;
}

// Both ends are included: Counting(2, 16) gives 15 values, one for each key of Downs(15).
std::vector<int> Counting(int from, int to) {
  std::vector<int> values;
  for (int i = from; i <= to; ++i) values.push_back(i);
  return values;
}

std::vector<int> Then(std::vector<int> values,
                      std::initializer_list<int> more) {
  values.insert(values.end(), more);
  return values;
}

// PgUp goes back 14 lines and stops at 1: 16 gives 2, 15 gives 1, and 10 gives 1 as well. An
// extended key without a movement, such as F1, still renders the page again, while a plain
// character does not. After Ext(27) the remaining Down has no render because the viewer has ended.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTableTest,
    ::testing::Values(
        KeyCase{"UpAtTheTopRendersAgain", {Ext(kUp)}, {1}},
        KeyCase{"PgUpFrom16", Then(Downs(15), {Ext(kPgUp)}),
                Then(Counting(2, 16), {2})},
        KeyCase{"PgUpFrom15", {Ext(kPgDn), Ext(kPgUp)}, {15, 1}},
        KeyCase{"PgUpFrom10", Then(Downs(9), {Ext(kPgUp)}),
                Then(Counting(2, 10), {1})},
        KeyCase{"EnterIsPgDn", {Plain(13), Plain(13)}, {15, 29}},
        KeyCase{"EndHomeUpDown",
                {Ext(kEnd), Ext(kDown), Ext(kUp), Ext(kHome)},
                {186, 186, 185, 1}},
        KeyCase{"PlainKeysRenderNothing",
                {Plain('A'), Plain(' '), Ext(kDown), Plain('-')},
                {2}},
        KeyCase{"F1RendersTheSamePage", {Ext(kPgDn), Ext(kF1)}, {15, 15}},
        KeyCase{"ExtendedEscRendersOnceAndEnds",
                {Ext(kDown), Ext(27), Ext(kDown)},
                {2, 2}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here and wants each name once per
      // suite, so case names must keep to that.
      return info.param.name;
    });

TEST(LetterViewerTest, ExtendedEscLeavesTheKeysAfterItUnread) {
  LetterScene scene(NumberedLines(20));
  HeadlessFrontEnd& front_end = scene.td().machine.front_end;
  const Nanos at = scene.td().platform.now() + 50 * kMillisecond;
  front_end.ScheduleKey(at, Ext(27));
  front_end.ScheduleKey(at, Plain('A'));
  // No more keys are added; the two renders are the opening one and the one made by Ext(27).
  EXPECT_EQ(scene.Run({}), (std::vector<int>{1, 1}));
  Platform& platform = scene.td().platform;
  ASSERT_TRUE(platform.KeyPressed());
  EXPECT_EQ(platform.ReadKey(), 'A');
}

TEST(LetterViewerTest, PlainEscIsConsumed) {
  LetterScene scene(NumberedLines(20));
  scene.Run({Plain(27)});
  EXPECT_FALSE(scene.td().platform.KeyPressed());
  EXPECT_FALSE(scene.td().platform.KeyPressed());
}

struct LoadCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadLetterTest : public ::testing::TestWithParam<LoadCase> {};

// Letter lines are numbered from 1, hence i + 1. The line after the last one must read as empty.
TEST_P(LoadLetterTest, ReadsTheLines) {
  const LoadCase& c = GetParam();
  TempDir dir;
  dir.Write("LETTER.TXT", c.bytes);
  TestDisplay td(dir.path());
  LetterViewer viewer(td.display);
  viewer.LoadLetter("LETTER.TXT");
  ASSERT_EQ(viewer.letter_line_count(), static_cast<int>(c.lines.size()));
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_EQ(viewer.LetterLine(static_cast<int>(i) + 1), c.lines[i]) << i;
  }
  EXPECT_EQ(viewer.LetterLine(static_cast<int>(c.lines.size()) + 1), "");
}

// The letter changes after 30 characters, the length a line is cut to, so a cut in the wrong place
// shows up as a wrong letter.
const std::string k45 = std::string(30, 'a') + std::string(15, 'b');
const std::string k100 = std::string(30, 'c') + std::string(70, 'd');

// A carriage return ends a line and a line feed after it is dropped, but a line feed alone stays
// in the text and counts towards the 30 characters. What follows the 30th is skipped up to the
// next carriage return, not wrapped. A last line without an ending still counts. The Ctrl-Z
// literal is split in two because the hex escape would otherwise take the following c as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadLetterTest,
    ::testing::Values(
        LoadCase{"Empty", "", {}},
        LoadCase{"FortyFiveCharacters", k45 + "\r\n", {std::string(30, 'a')}},
        LoadCase{"HundredCharactersThenNext",
                 k100 + "\r\nnext\r\n",
                 {std::string(30, 'c'), "next"}},
        LoadCase{"NoCarriageReturnAtAll",
                 "one\ntwo\nthree and then some more words",
                 {"one\ntwo\nthree and then some mo"}},
        LoadCase{"CtrlZEndsTheText",
                 "a\r\nb\x1A"
                 "c\r\nd\r\n",
                 {"a", "b"}},
        LoadCase{"EmptyLinesKeepTheirPlace", "\r\n\r\nx\r\n", {"", "", "x"}},
        LoadCase{"CrWithoutLf", "a\rb\r\n\tc", {"a", "b", "\tc"}},
        LoadCase{"HighBytes", "\xB0\xE1\xFF\r\n", {"\xB0\xE1\xFF"}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
      return info.param.name;
    });

TEST(LoadLetterTest, MoreThanTwoHundredLinesAreIgnored) {
  TempDir dir;
  dir.Write("LETTER.TXT", NumberedLines(250));
  TestDisplay td(dir.path());
  LetterViewer viewer(td.display);
  viewer.LoadLetter("LETTER.TXT");
  EXPECT_EQ(viewer.letter_line_count(), 200);
  EXPECT_EQ(viewer.LetterLine(1), "L1");
  EXPECT_EQ(viewer.LetterLine(200), "L200");
}

TEST(LoadLetterTest, TenMegabyteLineKeepsItsFirstCharacters) {
  TempDir dir;
  std::string bytes = "start" + std::string(10 * 1024 * 1024, 'x');
  bytes += "\r\nsecond\r\n";
  dir.Write("LETTER.TXT", bytes);
  bytes.clear();
  // clear() keeps the capacity; this asks for the ten megabytes to be given back before the load.
  bytes.shrink_to_fit();
  TestDisplay td(dir.path());
  LetterViewer viewer(td.display);
  viewer.LoadLetter("LETTER.TXT");
  ASSERT_EQ(viewer.letter_line_count(), 2);
  // "start" takes 5 of the 30 characters, which leaves 25 for the x's.
  EXPECT_EQ(viewer.LetterLine(1), "start" + std::string(25, 'x'));
  EXPECT_EQ(viewer.LetterLine(2), "second");
}

TEST(LoadLetterTest, ALaterLoadForgetsTheLinesOfTheFirst) {
  TempDir dir;
  dir.Write("LETTER.TXT", NumberedLines(20));
  dir.Write("SHORT.TXT", "only\r\n");
  TestDisplay td(dir.path());
  LetterViewer viewer(td.display);
  viewer.LoadLetter("LETTER.TXT");
  viewer.LoadLetter("SHORT.TXT");
  EXPECT_EQ(viewer.letter_line_count(), 1);
  EXPECT_EQ(viewer.LetterLine(2), "");
}

// Column k of the known glyph is set for k = 0, 1 and 7.
void ExpectGlyph(const Page& page, int left, int top, std::uint8_t colour,
                 std::uint8_t clear) {
  for (int r = 0; r < 16; ++r) {
    const int y = top + r;
    EXPECT_EQ(Pixel(page, left + 0, y), colour) << left << "," << y;
    EXPECT_EQ(Pixel(page, left + 1, y), colour) << left << "," << y;
    for (int k = 2; k < 7; ++k) {
      EXPECT_EQ(Pixel(page, left + k, y), clear) << left + k << "," << y;
    }
    EXPECT_EQ(Pixel(page, left + 7, y), colour) << left << "," << y;
    // Columns 8 and 9 are the gap that fills the 8-pixel glyph up to its 10-pixel cell.
    EXPECT_EQ(Pixel(page, left + 8, y), clear) << left << "," << y;
    EXPECT_EQ(Pixel(page, left + 9, y), clear) << left << "," << y;
  }
}

TEST(RenderLetterTest, HelloAlternatesGreenAndRed) {
  LetterScene scene("Hello\r\n");
  LetterViewer& viewer = scene.viewer();
  viewer.LoadLetter("LETTER.TXT");
  viewer.RenderLetterPage(scene.letter_page(), 1);
  const Page& page = scene.letter_page();
  const std::uint8_t colours[] = {kGreen, kRed, kGreen, kRed, kGreen};
  // Glyph i starts at column 5 + 10i, so the o stands at 45 and its cell ends at 54. The checks
  // below look just outside the text on all four sides.
  for (int i = 0; i < 5; ++i) ExpectGlyph(page, 5 + 10 * i, 12, colours[i], 0);
  EXPECT_EQ(Pixel(page, 4, 12), 0);
  EXPECT_EQ(Pixel(page, 55, 12), 0);
  EXPECT_EQ(Pixel(page, 5, 11), 0);
  EXPECT_EQ(Pixel(page, 5, 28), 0);
  EXPECT_EQ(scene.td().screen.BackgroundPage(), page);
}

TEST(RenderLetterTest, LinesStandTwelveApartAndSpacesCount) {
  LetterScene scene(NumberedLines(250));
  LetterViewer& viewer = scene.viewer();
  viewer.LoadLetter("LETTER.TXT");
  // A non-zero fill shows that rendering clears the old page: the left margin must read 0
  // afterwards.
  scene.letter_page().fill(9);
  viewer.RenderLetterPage(scene.letter_page(), 186);
  const Page& page = scene.letter_page();
  // Lines 186 .. 200: "L186" on y = 12 down to "L200" on y = 180.
  for (int r = 0; r < 15; ++r) {
    const int y = 12 * (r + 1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(page, x, y + 3), 0) << y;
    EXPECT_EQ(Pixel(page, 5, y), kGreen) << y;
    EXPECT_EQ(Pixel(page, 15, y), kRed) << y;
    EXPECT_EQ(Pixel(page, 35, y), kRed) << y;
    EXPECT_EQ(Pixel(page, 45, y), 0) << y;
  }
  EXPECT_EQ(Pixel(page, 5, 196), 0);
  EXPECT_EQ(Pixel(page, 5, 195), kGreen);

  scene.letter_page().fill(0);
  // The space uses up a turn of the colours: a is green, the space would be red, b is green again.
  // Were it skipped, b would come out red.
  viewer.DrawLetterLine(scene.letter_page(), "a b", 5, 50);
  ExpectGlyph(page, 5, 50, kGreen, 0);
  ExpectGlyph(page, 15, 50, 0, 0);
  ExpectGlyph(page, 25, 50, kGreen, 0);
}

// Glyphs are 16 rows high but lines only 12 apart, so rows 24 to 27 belong to both lines. If clear
// bits were written as 0, the spaces would wipe the feet of "ab".
TEST(RenderLetterTest, ClearGlyphBitsLeaveTheLineAboveInPlace) {
  LetterScene scene("ab\r\n  \r\n");
  LetterViewer& viewer = scene.viewer();
  viewer.LoadLetter("LETTER.TXT");
  viewer.RenderLetterPage(scene.letter_page(), 1);
  // Line 1 covers rows 12 .. 27; line 2 (spaces) starts at row 24.
  ExpectGlyph(scene.letter_page(), 5, 12, kGreen, 0);
  ExpectGlyph(scene.letter_page(), 15, 12, kRed, 0);
}

TEST(RenderLetterTest, ThirtyCharactersEndAtColumn302) {
  LetterScene scene(k100 + "\r\n");
  LetterViewer& viewer = scene.viewer();
  viewer.LoadLetter("LETTER.TXT");
  viewer.RenderLetterPage(scene.letter_page(), 1);
  const Page& page = scene.letter_page();
  // The 30th character has index 29: its column is 5 + 290 = 295, its colour red as for every odd
  // index, and its last inked column 295 + 7 = 302.
  ExpectGlyph(page, 5 + 290, 12, kRed, 0);
  for (int x = 303; x < kScreenWidth; ++x) EXPECT_EQ(Pixel(page, x, 12), 0);
}

TEST(RenderLetterTest, OffPagePixelsAreDropped) {
  LetterScene scene("");
  LetterViewer& viewer = scene.viewer();
  Page& page = scene.letter_page();
  page.fill(0);
  viewer.DrawLetterLine(page, "WWWW", 310, 190);
  viewer.DrawLetterLine(page, "W", -4, -8);
  int inked = 0;
  for (std::uint8_t p : page) inked += p != 0;
  // 310: columns 310, 311, 317 on rows 190..199; -4: column 3 on rows 0..7.
  EXPECT_EQ(inked, 3 * 10 + 1 * 8);
  EXPECT_EQ(Pixel(page, 317, 199), kGreen);
  EXPECT_EQ(Pixel(page, 3, 7), kGreen);
  // Without a check on x, column 320 of row 190 would land here, on column 0 of row 191.
  EXPECT_EQ(Pixel(page, 0, 191), 0);
}

TEST(LetterSnowTest, FramesComeAtTheTickRateWhileTheViewerPolls) {
  LetterScene scene(NumberedLines(40));
  HeadlessFrontEnd& front_end = scene.td().machine.front_end;
  const Nanos start = scene.td().platform.now();
  // The window opens a second after the start, which keeps the opening render out of the count,
  // and the Esc comes a second after it closes.
  const Nanos from = start + 1 * kSecond;
  const Nanos to = start + 11 * kSecond;
  front_end.ScheduleKey(start + 12 * kSecond, Plain(27));
  int changed = 0;
  int presented = 0;
  std::int64_t ticks_from = 0;
  std::int64_t ticks_to = 0;
  front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.time < from || frame.time >= to) return;
    // Zero means that no tick has been taken yet, so the first frame in the window sets the start.
    if (ticks_from == 0) ticks_from = scene.td().platform.bios_ticks();
    ticks_to = scene.td().platform.bios_ticks();
    ++presented;
    changed += frame.changed();
  });
  scene.snow().StartSnow();
  scene.viewer().RunLetterViewer("LETTER.TXT", scene.letter_page());
  scene.snow().StopSnow();
  // 10 emulated seconds: 182 ticks at 18.2065 Hz, one new picture each.
  EXPECT_EQ(ticks_to - ticks_from, 182);
  EXPECT_EQ(changed, 182);
  // The window includes from but not to; taking both indexes one nanosecond earlier counts exactly
  // the refreshes inside it.
  EXPECT_EQ(presented, MachineTiming::RefreshIndexAt(to - 1) -
                           MachineTiming::RefreshIndexAt(from - 1));
  EXPECT_EQ(scene.td().platform.ticks_lost(), 0);
  // The letter was drawn once, so the 182 changed pictures come from the snow.
  EXPECT_EQ(scene.viewer().renders(), 1);
}

TEST(LetterSnowTest, SnowFallsOverTheLetterPage) {
  LetterScene scene("Hello\r\n");
  scene.td().machine.front_end.ScheduleKey(
      scene.td().platform.now() + 5 * kSecond, Plain(27));
  scene.snow().StartSnow();
  scene.viewer().RunLetterViewer("LETTER.TXT", scene.letter_page());
  scene.snow().StopSnow();
  const Page& shown = scene.td().screen.VideoMemory();
  const Page& letter = scene.letter_page();
  int letter_pixels = 0;
  int flakes = 0;
  // Above row 190 a pixel is either a flake, colour 15, or the letter page's own pixel. The rows
  // below are left out of this comparison.
  for (int i = 0; i < 190 * kScreenWidth; ++i) {
    if (shown[i] == 15) {
      ++flakes;
    } else {
      ASSERT_EQ(shown[i], letter[i]) << i;
      letter_pixels += letter[i] != 0;
    }
  }
  EXPECT_GT(flakes, 300);
  // Five glyphs of 3 columns by 16 rows make 240 pixels; up to 19 of them may be hidden behind
  // flakes.
  EXPECT_GT(letter_pixels, 5 * 3 * 16 - 20);
  for (int x = 1; x < 319; ++x) {
    // The heap holds a row for each column, and the pixel shown there must have a colour of 252 or
    // more.
    const int top = scene.snow().snow_heap()[x];
    EXPECT_GE(shown[top * kScreenWidth + x], 252);
  }
}

}  // namespace
}  // namespace yule
