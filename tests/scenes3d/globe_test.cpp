/*
 * Checks how a globe texture is measured, sampled and drawn as a disc, and how loading fails.
 * GlobeRig writes a picture file into a temporary folder, opens a display over that folder and
 * loads the texture, after which a test draws and compares the video page. Texture size comes from
 * the picture itself: the set texels along row 0 and column 0 give width and height, and half the
 * height is the radius. The load failure tests build their display by hand, since there the load
 * must end in a ProgramHalt.
 */
#include "scenes3d/globe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "scenes3d/texture_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ColumnCoded;
using testing::FixturePalette;
using testing::FramedTexture;
using testing::PictureFile;
using testing::RowCoded;
using testing::TempDir;
using testing::TestDisplay;

std::uint8_t Pixel(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// A display over a folder holding the given texture picture, its texture
// already loaded.
struct GlobeRig {
  // The file has to exist before the texture is loaded, so it is written while td is being
  // initialised, through a static function that needs nothing from the unfinished rig.
  explicit GlobeRig(const Page& picture) : dir(), td(WriteFile(dir, picture)) {
    globe.LoadGlobeTexture();
  }
  static const std::filesystem::path& WriteFile(const TempDir& dir,
                                                const Page& picture) {
    dir.Write(Globe::kTextureFile, PictureFile(picture));
    return dir.path();
  }
  Page& video() { return td.platform.VideoMemory(); }

  // Members are built in this order: td needs the path of dir, and globe needs the display in td.
  // Moving dir below td would write through a folder object that does not exist yet.
  TempDir dir;
  TestDisplay td;
  Globe globe{td.display};
};

TEST(GlobeTest, ISqrtGivesKnownRoots) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {99, 9}, {100, 10}, {32767, 181}};
  for (const auto& [n, root] : cases) {
    EXPECT_EQ(ISqrt(static_cast<std::int16_t>(n)), root) << "n = " << n;
  }
}

// Covers the whole non-negative range of the argument type. The counter is an int because a 16-bit
// one could never pass 32767 and end the loop.
TEST(GlobeTest, ISqrtIsTheFloorOfTheRootForEveryNonNegativeValue) {
  for (int n = 0; n <= 32767; ++n) {
    const int root = ISqrt(static_cast<std::int16_t>(n));
    // Together the two bounds allow one root only: for 32767 it is 181, as 181 * 181 = 32761 and
    // 182 * 182 = 33124.
    ASSERT_LE(root * root, n) << "n = " << n;
    ASSERT_GT((root + 1) * (root + 1), n) << "n = " << n;
  }
}

// One picture, painted by draw on a blank page, with the size that loading must measure from it.
// The radius is half the height rounded down, so height 3 gives 1 and 199 gives 99.
struct MeasureCase {
  std::string name;
  std::function<void(Page&)> draw;
  int width;
  int height;
  int radius;
};

TEST(GlobeTest, MeasuresTheTextureFromItsFrame) {
  const auto set = [](Page& page, int u, int v, std::uint8_t c) {
    page[v * kScreenWidth + u] = c;
  };
  const std::vector<MeasureCase> cases = {
      {"row 0 set in columns 0 to 99",
       [&](Page& p) {
         for (int u = 0; u <= 99; ++u) set(p, u, 0, 5);
       },
       99, 0, 0},
      {"texel (1, 0) is 0, (0, 0) set",
       [&](Page& p) {
         set(p, 0, 0, 5);
         // Texel (1, 0) stays 0, and the scan ends there: the set texels from column 2 on do not
         // count towards the width.
         for (int u = 2; u <= 50; ++u) set(p, u, 0, 5);
       },
       0, 0, 0},
      {"texel (1, 0) and (0, 0) are 0",
       [&](Page& p) {
         for (int u = 2; u <= 50; ++u) set(p, u, 0, 5);
       },
       0, 0, 0},
      {"column 0 set in rows 0 to 148",
       [&](Page& p) {
         for (int v = 0; v <= 148; ++v) set(p, 0, v, 5);
       },
       0, 148, 74},
      {"column 0 set in rows 0 to 3",
       [&](Page& p) {
         for (int v = 0; v <= 3; ++v) set(p, 0, v, 5);
       },
       0, 3, 1},
      {"no frame at all: the scans stop at the edges",
       [](Page& p) { p.fill(9); }, 319, 199, 99},
  };
  for (const MeasureCase& c : cases) {
    Page picture{};
    c.draw(picture);
    GlobeRig rig(picture);
    EXPECT_EQ(rig.globe.texture_width(), c.width) << c.name;
    EXPECT_EQ(rig.globe.texture_height(), c.height) << c.name;
    EXPECT_EQ(rig.globe.globe_radius(), c.radius) << c.name;
  }
}

TEST(GlobeTest, LoadingPutsThePicturePaletteOnTheDisplay) {
  GlobeRig rig(*FramedTexture(20, 20, ColumnCoded));
  EXPECT_EQ(rig.td.palette.Palette(), FixturePalette());
  EXPECT_EQ(rig.td.platform.dac(), FixturePalette());
  // The one block still allocated is the texture, which the globe keeps after loading.
  EXPECT_EQ(rig.td.platform.heap().live_blocks(), 1);
}

TEST(GlobeTest, RadiusZeroOrOneDrawsNothing) {
  // Heights 0 and 1 give radius 0, heights 2 and 3 give radius 1.
  for (int height : {0, 1, 2, 3}) {
    GlobeRig rig(*FramedTexture(50, height, ColumnCoded));
    ASSERT_LT(rig.globe.globe_radius(), 2);
    rig.globe.DrawGlobe(100, 100, 3, 0);
    EXPECT_EQ(rig.video(), Page{}) << "height " << height;
  }
}

TEST(GlobeTest, RadiusFiveRowsHaveTheirHalfWidthsAndStartAtTheScroll) {
  GlobeRig rig(*FramedTexture(100, 10, ColumnCoded));
  ASSERT_EQ(rig.globe.globe_radius(), 5);
  constexpr int kCx = 100;
  constexpr int kCy = 100;
  constexpr int kScroll = 7;
  // The last argument is added to a screen row to get the texture row, so rows 95 to 105 read
  // texture rows 0 to 10.
  rig.globe.DrawGlobe(kCx, kCy, kScroll, -95);
  // Indexed by the distance from the middle row. The values equal the floor of the root of 26 - d
  // * d: distance 1 gives 5, distance 4 gives 3 and distance 5 gives 1.
  const int half_widths[] = {5, 5, 4, 4, 3, 1};
  Page expected{};
  for (int d = -5; d <= 5; ++d) {
    const int half = half_widths[std::abs(d)];
    for (int x = kCx - half; x <= kCx + half; ++x) {
      // Each row starts at the scroll column at its own left end, whatever its width. The middle
      // row shows columns 7 to 17, the top row, three pixels wide, columns 7 to 9.
      expected[(kCy + d) * kScreenWidth + x] =
          ColumnCoded(kScroll + x - (kCx - half), 0);
    }
  }
  EXPECT_EQ(rig.video(), expected);
}

TEST(GlobeTest, TexturePlotWrapsColumnsByTheWidth) {
  GlobeRig rig(*FramedTexture(100, 20, ColumnCoded));
  ASSERT_EQ(rig.globe.texture_width(), 100);
  // Pairs of requested column and column read. A multiple of the width reads the last column, not
  // column 0, which only u = 0 reaches; 250 gives (249 mod 100) + 1 = 50.
  const std::vector<std::pair<int, int>> column_read = {
      {100, 100}, {101, 1}, {250, 50}, {0, 0}, {200, 100}, {201, 1}};
  for (std::size_t i = 0; i < column_read.size(); ++i) {
    const auto [u, column] = column_read[i];
    rig.globe.TexturePlot(static_cast<std::int16_t>(i), 0,
                          static_cast<std::int16_t>(u), 5);
    // The fixture colours a column with its number plus 1, so even column 0 differs from the blank
    // page.
    EXPECT_EQ(Pixel(rig.video(), static_cast<int>(i), 0), column + 1)
        << "u = " << u;
  }
}

TEST(GlobeTest, TexturePlotWrapsRowsByTheHeight) {
  GlobeRig rig(*FramedTexture(100, 20, RowCoded));
  ASSERT_EQ(rig.globe.texture_height(), 20);
  // Rows follow the same rule as columns: 40 reads row 20, and 45 reads (44 mod 20) + 1 = 5.
  const std::vector<std::pair<int, int>> row_read = {
      {20, 20}, {21, 1}, {45, 5}, {0, 0}, {40, 20}};
  for (std::size_t i = 0; i < row_read.size(); ++i) {
    const auto [v, row] = row_read[i];
    rig.globe.TexturePlot(static_cast<std::int16_t>(i), 0, 3,
                          static_cast<std::int16_t>(v));
    EXPECT_EQ(Pixel(rig.video(), static_cast<int>(i), 0), row + 1)
        << "v = " << v;
  }
}

TEST(GlobeTest, TexelsOutsideTheTextureAndPixelsOffThePagePlotNothing) {
  GlobeRig rig(*FramedTexture(100, 20, ColumnCoded));
  // The first two calls ask for a negative texture row and column at valid pixels; the other three
  // use valid texels just left of, right of and below the page.
  rig.globe.TexturePlot(10, 10, 5, -1);
  rig.globe.TexturePlot(11, 10, -3, 4);
  rig.globe.TexturePlot(-1, 10, 5, 5);
  rig.globe.TexturePlot(320, 10, 5, 5);
  rig.globe.TexturePlot(10, 200, 5, 5);
  EXPECT_EQ(rig.video(), Page{});
}

TEST(GlobeTest, WidthZeroHasNoTexelPastColumnZeroAndNoGlobe) {
  // Column 0 set in rows 0 to 20, texel (1, 0) is 0.
  GlobeRig rig(*FramedTexture(0, 20, RowCoded));
  ASSERT_EQ(rig.globe.texture_width(), 0);
  ASSERT_EQ(rig.globe.globe_radius(), 10);
  // With width 0 there is nothing to wrap by, and a remainder by zero is undefined, so columns
  // past 0 must be turned away before any wrapping.
  rig.globe.TexturePlot(0, 0, 5, 3);
  rig.globe.TexturePlot(1, 0, 1000, 3);
  EXPECT_EQ(Pixel(rig.video(), 0, 0), 0);
  EXPECT_EQ(Pixel(rig.video(), 1, 0), 0);
  rig.globe.TexturePlot(2, 0, 0, 3);
  EXPECT_EQ(Pixel(rig.video(), 2, 0), RowCoded(0, 3));
  rig.video().fill(0);
  // TexturePlot can still read column 0, yet a globe is expected to leave the page blank at width
  // 0, even with scroll 0.
  rig.globe.DrawGlobe(154, 104, 0, -30);
  EXPECT_EQ(rig.video(), Page{});
}

TEST(GlobeTest, HeightZeroHasNoTexelPastRowZero) {
  GlobeRig rig(*FramedTexture(30, 0, ColumnCoded));
  ASSERT_EQ(rig.globe.texture_height(), 0);
  rig.globe.TexturePlot(0, 0, 4, 7);
  EXPECT_EQ(Pixel(rig.video(), 0, 0), 0);
  rig.globe.TexturePlot(1, 0, 4, 0);
  EXPECT_EQ(Pixel(rig.video(), 1, 0), ColumnCoded(4, 0));
}

TEST(GlobeTest, AnUnframedPictureGivesAGlobeLargerThanThePageSafely) {
  Page picture{};
  picture.fill(9);
  GlobeRig rig(picture);
  ASSERT_EQ(rig.globe.globe_radius(), 99);
  rig.globe.DrawGlobe(154, 104, 319, -30);
  // The disc spans rows 5 to 203: the rows above 30 have negative texture
  // rows and stay empty, the rows below the page are dropped.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(Pixel(rig.video(), x, y), 0) << x << ", " << y;
    }
  }
  // Row 30 is the first drawn, with texture row 30 - 30 = 0. The middle row reaches 99 pixels
  // either side of 154, from 55 to 253, and the pixels just beyond stay empty.
  EXPECT_EQ(Pixel(rig.video(), 154, 30), 9);
  EXPECT_EQ(Pixel(rig.video(), 55, 104), 9);
  EXPECT_EQ(Pixel(rig.video(), 253, 104), 9);
  EXPECT_EQ(Pixel(rig.video(), 54, 104), 0);
  EXPECT_EQ(Pixel(rig.video(), 254, 104), 0);
  EXPECT_EQ(Pixel(rig.video(), 154, 199), 9);
}

TEST(GlobeTest, TexturePlotBeforeAnyTextureDrawsNothing) {
  TestDisplay td;
  Globe globe(td.display);
  globe.TexturePlot(5, 5, 0, 0);
  globe.DrawGlobe(154, 104, 0, -30);
  EXPECT_EQ(td.platform.VideoMemory(), Page{});
}

// A damaged file, the halt code it must cause, and whether its palette has reached the display by
// then.
struct LoadFailure {
  std::string name;
  std::optional<std::size_t> file_size;  // none: no file
  int code;
  bool palette_uploaded;
};

TEST(GlobeTest, AMissingOrShortPictureEndsTheProgram) {
  // The file holds 768 palette bytes, then 64000 pixels. At 700 bytes the palette is incomplete
  // and nothing is uploaded; one byte short, the palette is whole and goes out before the pixel
  // read fails.
  const std::vector<LoadFailure> cases = {
      {"missing", std::nullopt, kFileNotFound, false},
      {"700 bytes", 700, kReadPastEnd, false},
      {"one byte short", 768 + 64000 - 1, kReadPastEnd, true},
  };
  const std::vector<std::uint8_t> whole =
      PictureFile(*FramedTexture(100, 20, ColumnCoded));
  for (const LoadFailure& c : cases) {
    TempDir dir;
    if (c.file_size) {
      dir.Write(Globe::kTextureFile,
                std::vector<std::uint8_t>(whole.begin(),
                                          whole.begin() + *c.file_size));
    }
    TestDisplay td(dir.path());
    Globe globe(td.display);
    try {
      globe.LoadGlobeTexture();
      ADD_FAILURE() << c.name << ": no halt";
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.code, c.code) << c.name;
      // Searching backwards from position 0 can match only at the start, so this tests the
      // beginning of the message.
      EXPECT_EQ(
          halt.message.rfind("Runtime error " + std::to_string(c.code), 0), 0u)
          << c.name << ": " << halt.message;
      EXPECT_NE(halt.message.find("EARTH3.IMG"), std::string::npos)
          << c.name << ": " << halt.message;
    }
    EXPECT_EQ(td.platform.dac() == FixturePalette(), c.palette_uploaded)
        << c.name;
  }
}

TEST(GlobeTest, NoMemoryForTheTextureEndsWithHeapOverflow) {
  TempDir dir;
  dir.Write(Globe::kTextureFile,
            PictureFile(*FramedTexture(10, 10, ColumnCoded)));
  TestDisplay td(dir.path());
  // The picture is complete and readable, so the refused allocation is what must cause the halt.
  td.platform.heap().set_allocation_budget(0);
  Globe globe(td.display);
  try {
    globe.LoadGlobeTexture();
    ADD_FAILURE() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, kHeapOverflow);
  }
}

}  // namespace
}  // namespace yule
