/*
 * Checks the picture converter at two levels: whole runs of the command, whose output file,
 * messages and exit code are examined, and direct calls of Crop, which give the part of the source
 * that is kept. The output is a 768-byte palette followed by 320x200 one-byte entries, and some
 * tests load it into the show's own display code and play the opening zoom. Much of the arithmetic
 * rests on where that zoom ends: its last frame is centred on (251.5, 107.5) of the converted
 * picture, so a crop is right when the wanted spot of the source falls there.
 */
#include "convert/picture_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::PictureConverter;
using convert::SourceRect;
using testing::Rgb;
using testing::TempDir;

// Widens a six-bit level (0 to 63) to eight bits by repeating its top bits at the bottom, so the
// ends map exactly: 0 gives 0, 63 gives 255, and 32 gives 130.
std::uint8_t Expand(int six) {
  return static_cast<std::uint8_t>(six << 2 | six >> 4);
}

// 180 colours that the display can show exactly, all different.
Rgb FreeColour(int k) {
  // Red tells apart the colours within a block of 64 and blue the three blocks: k = 100 gives the
  // six-bit levels 36, 61 and 30.
  return {Expand(k % 64), Expand((k * 7 + k / 64) % 64),
          Expand(10 + 20 * (k / 64))};
}

// As 7 and 180 share no factor, the first 180 pixels of row 0 already use every free colour. The x
// * y term changes the step from row to row.
Rgb Pattern(int x, int y) { return FreeColour((x * 7 + y * 13 + x * y) % 180); }

// All black, for tests where only the size matters. The cast comes first so that the product is
// computed as size_t rather than int.
convert::RgbImage Image(int width, int height) {
  return {
      width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(3) * width * height)};
}

TEST(PictureConverterTest, ScreenSizedPngOfFreeColoursComesBackPixelIdentical) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "in.png", 320, 200, Pattern);
  const auto run =
      testing::RunConvertWith({"picture", (dir.path() / "in.png").string(),
                               (dir.path() / "OUT.IMG").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "OUT.IMG");
  // 256 palette entries of three bytes, then one byte for each of the 320 * 200 pixels.
  ASSERT_EQ(file.size(), 768u + 64000u);
  const std::vector<std::uint8_t> free = PictureConverter::FreeEntries();
  ASSERT_EQ(free.size(), 180u);
  // Held as a set of int so that each pixel's entry can be looked up directly.
  const std::set<int> allowed(free.begin(), free.end());
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int entry = file[768 + y * 320 + x];
      ASSERT_TRUE(allowed.count(entry))
          << "entry " << entry << " at " << x << "," << y;
      // Compares through the palette rather than by entry number, since the converter may give the
      // colours to the free entries in any order.
      ASSERT_EQ(testing::ShownColour(file, entry), Pattern(x, y))
          << x << "," << y;
    }
  }
  // Black and white must keep their places at the two ends of the palette, whatever colours the
  // picture brings.
  EXPECT_EQ(testing::ShownColour(file, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(testing::ShownColour(file, 255), (Rgb{255, 255, 255}));
  EXPECT_NE(run.out.find("wrote " + (dir.path() / "OUT.IMG").string()),
            std::string::npos);
}

TEST(PictureConverterTest, OutputLoadsAndZoomsInTheShow) {
  TempDir dir;
  // Twice the screen's width and smoothly shaded, so this file has been scaled and reduced to the
  // palette, unlike the pixel-exact one above.
  testing::WriteRgbPng(dir.path() / "in.png", 640, 480, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x / 3),
               static_cast<std::uint8_t>(y / 2), 90};
  });
  ASSERT_EQ(
      testing::RunConvertWith({"picture", (dir.path() / "in.png").string(),
                               (dir.path() / "TREEPIC.IMG").string()})
          .code,
      0);
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "TREEPIC.IMG");
  testing::TestDisplay t(dir.path());
  int frames = 0;
  // Set before the zoom starts, so that it counts every frame.
  t.pictures.set_zoom_frame_observer(
      [&](const Pictures::ZoomRect&) { ++frames; });
  t.pictures.LoadPicture("TREEPIC.IMG");
  // The pixels are compared before the zoom, because afterwards the display no longer holds a
  // picture.
  ASSERT_TRUE(std::equal(file.begin() + 768, file.end(),
                         t.pictures.PictureBuffer()->begin()));
  t.pictures.ZoomIn(230, 90, 60, 15, 200);
  EXPECT_EQ(frames, 15);
  EXPECT_FALSE(t.pictures.has_picture());
  // Entry 0, which the zoom leaves in screen column 319, is black.
  EXPECT_EQ(t.platform.VideoMemory()[319], 0);
  EXPECT_EQ(testing::ShownColour(file, 0), (Rgb{0, 0, 0}));
}

// A source size and the crop expected of it, in source pixels. The close-up test below puts the
// patch's corner in width and height instead.
struct CropCase {
  int width;
  int height;
  SourceRect expected;
};

TEST(PictureConverterTest, CropsToTheMonitorsShapeAroundTheMiddle) {
  // The height of 1600x900 allows 900 * 4 / 3 = 1200 columns, and the 400 left over are split into
  // 200 on each side. Only exactly 320x200 escapes the 4:3 shape; 640x400 has the same proportions
  // but is cut to 533.333 columns.
  const CropCase cases[] = {
      {640, 480, {0, 0, 640, 480}},           // 4:3 fills the screen
      {1600, 900, {200, 0, 1200, 900}},       // wide: the sides go
      {1000, 1000, {0, 125, 1000, 750}},      // square: top and bottom go
      {320, 200, {0, 0, 320, 200}},           // screen pixels as they are
      {640, 400, {53.333, 0, 533.333, 400}},  // 16:10 photo: square pixels
  };
  // No focus is given and the pictures are flat, so nothing draws the crop away from the middle.
  const PictureConverter converter({});
  for (const CropCase& c : cases) {
    const SourceRect crop = converter.Crop(Image(c.width, c.height));
    EXPECT_NEAR(crop.left, c.expected.left, 0.01) << c.width << "x" << c.height;
    EXPECT_NEAR(crop.top, c.expected.top, 0.01) << c.width << "x" << c.height;
    EXPECT_NEAR(crop.width, c.expected.width, 0.01)
        << c.width << "x" << c.height;
    EXPECT_NEAR(crop.height, c.expected.height, 0.01)
        << c.width << "x" << c.height;
  }
}

TEST(PictureConverterTest, FocusLandsInTheMiddleOfTheZoomsLastFrame) {
  // The right and bottom limits are the last column and row inside the frame, so one is added to
  // reach the outer edge before halving.
  const double zoom_x =
      (PictureConverter::kZoomLeft + PictureConverter::kZoomRight + 1) / 2.0;
  const double zoom_y =
      (PictureConverter::kZoomTop + PictureConverter::kZoomBottom + 1) / 2.0;
  for (const convert::FocusPoint focus :
       {convert::FocusPoint{800, 450}, {1000, 300}, {600, 500}, {1100, 420}}) {
    const SourceRect crop =
        PictureConverter({true, focus}).Crop(Image(1600, 900));
    // Maps the middle of the focus pixel, hence the 0.5, from the source through the crop to
    // screen columns; the next line does the same for rows.
    const double x = (focus.x + 0.5 - crop.left) / crop.width * 320;
    const double y = (focus.y + 0.5 - crop.top) / crop.height * 200;
    EXPECT_NEAR(x, zoom_x, 0.01) << focus.x << "," << focus.y;
    EXPECT_NEAR(y, zoom_y, 0.01) << focus.x << "," << focus.y;
    // Aiming may shrink and move the crop but must not change its shape or push it off the
    // picture. The 1e-9 only allows for rounding.
    EXPECT_NEAR(crop.width / crop.height, 4.0 / 3.0, 1e-9);
    EXPECT_GE(crop.left, 0);
    EXPECT_LE(crop.left + crop.width, 1600 + 1e-9);
  }
  // At a corner the crop narrows to a quarter of the picture's 4:3 part
  // (enlarged 1.07 times) and stays inside.
  const SourceRect corner =
      PictureConverter({true, {{0, 0}}}).Crop(Image(1600, 900));
  // The 4:3 part of 1600x900 is 1200 wide, a quarter of it is 300, and 320 / 300 is the 1.07
  // above.
  EXPECT_NEAR(corner.width, 300, 0.01);
  EXPECT_EQ(corner.left, 0);
  EXPECT_EQ(corner.top, 0);
}

TEST(PictureConverterTest, AFocusTheEdgeKeepsFromTheMiddleIsSaidSo) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "in.png", 1600, 900, Pattern);
  const std::string in = (dir.path() / "in.png").string();
  const auto edge = testing::RunConvertWith(
      {"picture", in, (dir.path() / "a.img").string(), "--focus", "10,890"});
  EXPECT_EQ(edge.code, 0);
  // The crop is at its narrowest here, 300x225, and pressed into the bottom left corner at (0,
  // 675). The zoom's middle is then at 251.5 / 320 * 300 = 235.8 across and 675 + 107.5 / 200 *
  // 225 = 795.9 down, reported without the fractions.
  EXPECT_NE(edge.err.find("warning: --focus 10,890 is too near the picture's "
                          "edge to be the middle of the zoom's end; it ends "
                          "centred on (235, 795)"),
            std::string::npos)
      << edge.err;
  const auto inside = testing::RunConvertWith(
      {"picture", in, (dir.path() / "b.img").string(), "--focus", "800,450"});
  EXPECT_EQ(inside.code, 0);
  // Looks only for the option's name, so a warning about something else would not fail this.
  EXPECT_EQ(inside.err.find("--focus"), std::string::npos) << inside.err;
}

// A flat picture with one small textured patch, away from the middle.
convert::RgbImage OnePatch(int width, int height, int px, int py) {
  convert::RgbImage image = Image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The patch covers 80x60 pixels, from (px, py) up to but not including (px + 80, py + 60).
      const bool patch = x >= px && x < px + 80 && y >= py && y < py + 60;
      // Inside the patch, cells of 3x3 pixels alternate between dark and light; the even 120
      // around it has no detail at all.
      const std::uint8_t level = patch ? ((x / 3 + y / 3) % 2 ? 230 : 30) : 120;
      std::uint8_t* p =
          &image.rgb[3 * (static_cast<std::size_t>(y) * width + x)];
      p[0] = p[1] = p[2] = level;
    }
  }
  return image;
}

TEST(PictureConverterTest, WithoutAFocusTheZoomEndsOnTheDetail) {
  // The patches lie low on the left, high on the right and near the middle, so a crop that ignored
  // the detail could not satisfy all three.
  for (const auto& [px, py] : {std::pair{300, 600}, {1300, 120}, {700, 420}}) {
    const SourceRect crop =
        PictureConverter({}).Crop(OnePatch(1600, 900, px, py));
    // The zoom's last frame, in the picture's pixels, holds the patch's
    // middle.
    const double sx = crop.width / 320;
    // Source pixels to one screen row, as sx is for columns; the two differ because a 4:3 crop
    // fills 320x200.
    const double sy = crop.height / 200;
    const double x = px + 40;
    const double y = py + 30;
    // Asks only that the patch's middle is somewhere inside the last frame, not that it is centred
    // there.
    EXPECT_GE(x, crop.left + PictureConverter::kZoomLeft * sx) << px;
    EXPECT_LE(x, crop.left + (PictureConverter::kZoomRight + 1) * sx) << px;
    EXPECT_GE(y, crop.top + PictureConverter::kZoomTop * sy) << py;
    EXPECT_LE(y, crop.top + (PictureConverter::kZoomBottom + 1) * sy) << py;
    EXPECT_NEAR(crop.width / crop.height, 4.0 / 3.0, 1e-9);
    EXPECT_GE(crop.left, 0);
    EXPECT_LE(crop.left + crop.width, 1600 + 1e-9);
    EXPECT_LE(crop.top + crop.height, 900 + 1e-9);
  }
}

TEST(PictureConverterTest, CloseKeepsTheNarrowCropOntoTheDetail) {
  // The first two numbers are the patch's top left corner. Each crop is 320x240, so one source
  // column fills one screen column and nothing is enlarged across.
  const CropCase cases[] = {
      {300, 600, {80, 495, 320, 240}},
      {1300, 120, {1120, 0, 320, 240}},
      {700, 420, {480, 330, 320, 240}},
  };
  for (const CropCase& c : cases) {
    // The focus is left empty so that the converter looks for the detail itself; the last option
    // makes it keep the narrow crop instead of widening it.
    const SourceRect crop = PictureConverter({true, std::nullopt, true})
                                .Crop(OnePatch(1600, 900, c.width, c.height));
    EXPECT_NEAR(crop.left, c.expected.left, 1e-9) << c.width;
    EXPECT_NEAR(crop.top, c.expected.top, 1e-9) << c.width;
    EXPECT_NEAR(crop.width, c.expected.width, 1e-9) << c.width;
    EXPECT_NEAR(crop.height, c.expected.height, 1e-9) << c.width;
  }
}

TEST(PictureConverterTest, FocusAimsTheZoomWithinAScreenSizedPicture) {
  const SourceRect crop =
      PictureConverter({true, {{100, 60}}}).Crop(Image(320, 200));
  // The largest part with (100, 60) under the zoom's end, enlarged 2.5 times.
  EXPECT_NEAR(crop.width, 100.5 * 320 / 251.5, 1e-9);
  // A 320x200 source counts as screen pixels, so its crop keeps 320:200 rather than 4:3, here
  // about 127.9x79.9.
  EXPECT_NEAR(crop.width / crop.height, 1.6, 1e-9);
  // The left edge is what limits the size: a wider crop would have to start outside the picture to
  // keep the focus in place.
  EXPECT_NEAR(crop.left, 0, 1e-9);
  EXPECT_NEAR(crop.top + crop.height * 107.5 / 200, 60.5, 1e-9);
  // With the focus where the whole picture's zoom ends, it stays whole.
  const SourceRect whole =
      PictureConverter({true, {{251, 107}}}).Crop(Image(320, 200));
  // The middle of pixel (251, 107) is (251.5, 107.5), exactly the zoom's own middle, so nothing
  // needs to be cut.
  EXPECT_NEAR(whole.width, 320, 1e-9);
  EXPECT_NEAR(whole.left, 0, 1e-9);
}

// A 40x30 red and yellow checkerboard centred on (cx, cy) of a grey field
// with a little noise, as a product shot has.
Rgb SubjectOnAField(int x, int y, int cx, int cy) {
  // Doubling and adding one measures from pixel middles in whole numbers: x - cx runs from -20 to
  // 19, which is exactly 40 columns with cx on the line between the halves.
  if (std::abs(2 * (x - cx) + 1) <= 40 && std::abs(2 * (y - cy) + 1) <= 30)
    return (x / 4 + y / 4) % 2 ? Rgb{230, 220, 20} : Rgb{230, 30, 20};
  // Noise computed from the position alone, so every run makes the same picture. The unsigned
  // products wrap by design.
  const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^
                        (static_cast<unsigned>(y) * 19349663u);
  // The top eight bits modulo 17 give 0 to 16, so the grey stays between 112 and 128.
  const auto level =
      static_cast<std::uint8_t>(112 + (hash * 2654435761u >> 24) % 17);
  return {level, level, level};
}

// Starts inside out, so the first matching pixel sets all four sides. Right and bottom are the
// last column and row that match.
struct Bounds {
  int left = 320;
  int top = 200;
  int right = -1;
  int bottom = -1;
};

// Where the subject's red shows on the screen after the opening zoom.
Bounds SubjectAfterTheZoom(const std::filesystem::path& dir) {
  // Read for its palette, which turns the entries in video memory back into colours.
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir / "TREEPIC.IMG");
  testing::TestDisplay t(dir);
  t.pictures.LoadPicture("TREEPIC.IMG");
  t.pictures.ZoomIn(230, 90, 60, 15, 200);
  Bounds b;
  for (int y = 0; y < 200; ++y) {
    // Leaves out column 319, which the zoom fills with entry 0 instead of picture.
    for (int x = 0; x < 319; ++x) {
      const Rgb c =
          testing::ShownColour(file, t.platform.VideoMemory()[y * 320 + x]);
      // Both colours of the checkerboard have red 230 and blue 20 and pass, while the field's grey
      // stays at or below 128 and fails on red.
      if (c.r < 160 || c.b > 100) continue;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
           std::max(b.bottom, y)};
    }
  }
  return b;
}

TEST(PictureConverterTest, TheZoomEndsCentredOnASubjectInAnyCorner) {
  const struct {
    int cx;
    int cy;
    // The widest 4:3 crop that has the subject under the zoom's middle. For (400, 300) the left
    // edge decides: 400 * 320 / 251.5 = 509 of 1600 columns, or 0.318. For (1200, 300) it is the
    // top: 300 * 200 / 107.5 = 558 rows, so 744 columns, or 0.465.
    double kept;  // of the photo's width, in the first picture
  } cases[] = {
      {400, 300, 0.318},  {1200, 300, 0.465}, {400, 900, 0.318},
      {1200, 900, 0.541}, {800, 600, 0.636},
  };
  for (const auto& c : cases) {
    TempDir dir;
    testing::WriteRgbPng(dir.path() / "in.png", 1600, 1200, [&](int x, int y) {
      return SubjectOnAField(x, y, c.cx, c.cy);
    });
    const auto run =
        testing::RunConvertWith({"picture", (dir.path() / "in.png").string(),
                                 (dir.path() / "TREEPIC.IMG").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The last frame shows picture column 214 + (c + 1) * 15 / 64 in screen
    // column c and row 84 + r * 15 / 64 in row r: the zoom's middle,
    // (251.5, 107.5), falls on column 159 and row 100.
    const Bounds b = SubjectAfterTheZoom(dir.path());
    // The middle of the first and last matching columns; two pixels are allowed for scaling and
    // for the blurred edge of the subject.
    EXPECT_NEAR((b.left + b.right) / 2.0, 159, 2) << c.cx << "," << c.cy;
    EXPECT_NEAR((b.top + b.bottom) / 2.0, 100, 2) << c.cx << "," << c.cy;
    // The output file does not record the crop, so it is worked out again from the same picture
    // with default options.
    const SourceRect crop = PictureConverter({}).Crop(convert::LoadSourceImage(
        dir.path() / "in.png", {{80, 50}, {320, 240}}));
    EXPECT_NEAR(crop.width / 1600, c.kept, 0.001) << c.cx << "," << c.cy;
  }
}

TEST(PictureConverterTest, FlatCloseUpWarnsAndDetailedOneDoesNot) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "flat.png", 400, 300, [](int, int) {
    return Rgb{20, 40, 160};
  });
  testing::WriteRgbPng(dir.path() / "busy.png", 400, 300, [](int x, int y) {
    return ((x / 4 + y / 4) % 2) ? Rgb{250, 250, 250} : Rgb{10, 10, 10};
  });
  const auto flat =
      testing::RunConvertWith({"picture", (dir.path() / "flat.png").string(),
                               (dir.path() / "a.img").string()});
  EXPECT_EQ(flat.code, 0);
  EXPECT_NE(flat.err.find("warning: the zoom ends on a nearly flat part"),
            std::string::npos)
      << flat.err;
  // At 400x300 a screen column is 1.25 source columns and a screen row 1.5 source rows, so the
  // last frame's start at column 214 and row 84 becomes 267.5 and 126, printed as (268, 126).
  EXPECT_NE(flat.out.find("the opening zoom ends on (268, 126)-(361, 197)"),
            std::string::npos)
      << flat.out;
  const auto busy =
      testing::RunConvertWith({"picture", (dir.path() / "busy.png").string(),
                               (dir.path() / "b.img").string()});
  EXPECT_EQ(busy.code, 0);
  // Nothing at all may be reported: the picture is 4:3, larger than the screen and full of detail.
  EXPECT_EQ(busy.err, "");
}

TEST(PictureConverterTest, WhatTheShapeLosesIsSaid) {
  // The shares are what a full 4:3 crop keeps: 400 rows allow 533 of 2000 columns, or 27 %, and
  // 400 columns allow 300 of 1600 rows, or 19 %. The 200x150 picture has the right shape, so only
  // its size is mentioned.
  const struct {
    int width;
    int height;
    std::string warning;  // after "in.png is "
  } cases[] = {
      {200, 150,
       "200x150, smaller than the screen's 320x200: it is enlarged and shows "
       "its pixels larger"},
      {2000, 400,
       "2000x400, wider than the screen's 4:3: the opening picture shows 27 % "
       "of its width"},
      {400, 1600,
       "400x1600, taller than the screen's 4:3: the opening picture shows 19 "
       "% of its height"},
      {640, 480, ""},
      {320, 200, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    testing::WriteRgbPng(dir.path() / "in.png", c.width, c.height, Pattern);
    const std::string in = (dir.path() / "in.png").string();
    const auto run = testing::RunConvertWith(
        {"picture", in, (dir.path() / "OUT.IMG").string()});
    EXPECT_EQ(run.code, 0) << run.err;
    // Compares the whole error output, so a second warning would fail the test as well.
    EXPECT_EQ(run.err, c.warning.empty() ? ""
                                         : "yule-convert: warning: " + in +
                                               " is " + c.warning + "\n");
  }
}

TEST(PictureConverterTest, NoDitherGivesEveryRowOfAGradientTheSameEntries) {
  TempDir dir;
  // Screen pixels as they are: no crop, only the quantizer at work.
  testing::WriteRgbPng(dir.path() / "ramp.png", 320, 200, [](int x, int) {
    return Rgb{static_cast<std::uint8_t>(x * 255 / 319),
               static_cast<std::uint8_t>(x * 4 % 256),
               static_cast<std::uint8_t>(255 - x * 255 / 319)};
  });
  // Converts the ramp with the given flags and tells whether every row equals row 0. Each call
  // overwrites R.IMG and reads it back before the next.
  auto rows_alike = [&](const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"picture",
                                     (dir.path() / "ramp.png").string(),
                                     (dir.path() / "R.IMG").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    EXPECT_EQ(testing::RunConvertWith(args).code, 0);
    const std::vector<std::uint8_t> file =
        testing::FileBytes(dir.path() / "R.IMG");
    for (int y = 1; y < 200; ++y)
      if (!std::equal(file.begin() + 768, file.begin() + 768 + 320,
                      file.begin() + 768 + 320 * y))
        return false;
    return true;
  };
  // Every column of the ramp has one colour from top to bottom, so without dithering its entry
  // cannot depend on the row.
  EXPECT_TRUE(rows_alike({"--no-dither"}));
  // The counterpart shows that the ramp does get dithered by default; otherwise the check above
  // would pass even if the flag did nothing.
  EXPECT_FALSE(rows_alike({}));
}

}  // namespace
}  // namespace yule
