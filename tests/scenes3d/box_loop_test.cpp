/*
 * Checks the box animation at two levels. DrawBoxFaces is given hand-made faces to show what one
 * face looks like and where the globe comes in the drawing order. BoxLoop is then taken through
 * SetUp and repeated DrawFrame and Advance calls, and its state is compared with values worked out
 * from the frame number alone. BoxRig supplies a texture whose colours the box does not use, so
 * the page itself tells whether the globe was drawn.
 */
#include "scenes3d/box_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenes3d/globe.h"
#include "scenes3d/texture_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ColumnCoded;
using testing::FramedTexture;
using testing::PictureFile;
using testing::TempDir;
using testing::TestDisplay;

// A square face of the given average depth with its top-left corner at
// (x, 10), 10 pixels wide.
ProjectedFace SquareAt(int x, std::int16_t depth) {
  // All four corners share one depth, so the face's average depth is exactly the number given and
  // the cases can set the order directly.
  const auto px = static_cast<std::int16_t>(x);
  const auto px2 = static_cast<std::int16_t>(x + 10);
  return {
      {{px, 10, depth}, {px2, 10, depth}, {px2, 20, depth}, {px, 20, depth}}};
}

bool OutlineDrawn(const Page& page, const ProjectedFace& face) {
  // One pixel is enough: the corner belongs to the outline, and the callers' faces do not overlap,
  // so no other face can paint it.
  return page[face[0].y * kScreenWidth + face[0].x] == kOutlineColour;
}

struct GlobeOrderCase {
  std::string name;
  std::vector<std::int16_t> depths;
  bool globe_due;
  int globe_before;  // index of the face the globe precedes; -1: no globe
};

TEST(DrawBoxFacesTest, TheGlobeGoesOnceBeforeTheFirstFaceInFront) {
  const std::vector<GlobeOrderCase> cases = {
      {"behind, at 0, in front", {-2, 0, 1, 3}, true, 2},
      {"all in front", {1, 2, 5}, true, 0},
      {"none in front", {-3, -1, 0}, true, -1},
      {"not yet due", {-2, 1, 3}, false, -1},
  };
  for (const GlobeOrderCase& c : cases) {
    TestDisplay td;
    std::vector<ProjectedFace> faces;
    for (std::size_t i = 0; i < c.depths.size(); ++i) {
      // Faces start 20 pixels apart and are 10 wide, which leaves a gap between neighbours.
      faces.push_back(SquareAt(20 + 20 * static_cast<int>(i), c.depths[i]));
    }
    int calls = 0;
    // Stays -1 if the callback is not called, which matches the table's value for no globe.
    int drawn_before = -1;
    DrawBoxFaces(td.screen, faces, c.globe_due, [&] {
      ++calls;
      // Runs inside the callback, so it counts the faces already on the page. Faces are drawn in
      // list order, which makes the count the index of the next one.
      drawn_before = static_cast<int>(std::count_if(
          faces.begin(), faces.end(), [&](const ProjectedFace& face) {
            return OutlineDrawn(td.platform.VideoMemory(), face);
          }));
    });
    EXPECT_EQ(calls, c.globe_before < 0 ? 0 : 1) << c.name;
    EXPECT_EQ(drawn_before, c.globe_before) << c.name;
    for (const ProjectedFace& face : faces) {
      EXPECT_TRUE(OutlineDrawn(td.platform.VideoMemory(), face)) << c.name;
    }
  }
}

TEST(DrawBoxFacesTest, EachFaceIsFilledHatchedAndOutlined) {
  TestDisplay td;
  Page& video = td.platform.VideoMemory();
  // Colour 9 is neither the fill colour 0 nor one the expected picture contains, so a pixel the
  // fill missed would be noticed.
  video.fill(9);
  const std::vector<ProjectedFace> faces = {
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}}};
  DrawBoxFaces(td.screen, faces, false, [] {});
  // Grid lines every 20 pixels, the outline on the edges 4-1, 1-2, 2-3 and
  // 3-4 (each without its end point, which the next edge starts at).
  for (int y = 0; y <= 100; ++y) {
    for (int x = 0; x <= 100; ++x) {
      const bool edge = x == 0 || y == 0 || x == 100 || y == 100;
      const bool grid = (y % 20 == 0 && x < 100) || (x % 20 == 0 && y < 100);
      // The order of these tests mirrors the drawing: fill first, grid over it, outline last. At
      // (0, 20) grid and edge meet, and the outline wins.
      std::uint8_t expected = 0;
      if (grid) expected = kGridColour;
      if (edge) expected = kOutlineColour;
      ASSERT_EQ(video[y * kScreenWidth + x], expected) << x << ", " << y;
    }
  }
  EXPECT_EQ(video[101 * kScreenWidth + 50], 9);
}

// A display with a column-coded texture of width 100 and height 148 (globe
// radius 74), the box model set and the pages open.
struct BoxRig {
  explicit BoxRig(int texture_width = 100)
      : td(Folder(dir, texture_width)),
        globe(td.display),
        box(td.display, globe) {
    box.InitBoxModel();
    td.screen.OpenPages();
  }
  // Called while td is being constructed, so that the texture file exists before the display is
  // given its folder.
  static const std::filesystem::path& Folder(const TempDir& dir, int width) {
    dir.Write(Globe::kTextureFile,
              PictureFile(*FramedTexture(width, 148, ColumnCoded)));
    return dir.path();
  }

  // The order of the members matters: td's initialiser uses dir, globe needs td.display, and box
  // needs both td.display and globe.
  TempDir dir;
  TestDisplay td;
  Globe globe;
  BoxLoop box;
};

// 100, then 95, 90, ... 5, 0, 95 and on: minus 5, wrapped up by 100.
int ExpectedScroll(int steps) {
  // The scroll starts at the full width of 100, a value the formula cannot produce, as it would
  // give 0.
  if (steps == 0) return 100;
  // The remainder of a negative number is negative in C++, so 100 is added before the second one:
  // step 21 gives -5, then 95.
  return ((100 - 5 * steps) % 100 + 100) % 100;
}

bool ShowsTexture(const Page& page) {
  // The fixture's texels are colours 1 to 101; the box uses 0, 254, 255.
  return std::any_of(page.begin(), page.end(),
                     [](std::uint8_t c) { return c >= 1 && c <= 101; });
}

TEST(BoxLoopTest, SetUpLoadsTheTextureAndTheBoxColours) {
  BoxRig rig;
  rig.box.SetUp();
  EXPECT_EQ(rig.globe.globe_radius(), 74);
  const PaletteTable& dac = rig.td.platform.dac();
  EXPECT_EQ(
      (std::vector<int>{dac[254 * 3], dac[254 * 3 + 1], dac[254 * 3 + 2],
                        dac[255 * 3], dac[255 * 3 + 1], dac[255 * 3 + 2]}),
      (std::vector<int>{0, 63, 0, 0, 43, 0}));
  EXPECT_EQ(rig.box.angle(), 0);
  EXPECT_DOUBLE_EQ(rig.box.scale(), 0.01);
  EXPECT_EQ(rig.box.frame(), 0);
  EXPECT_EQ(rig.box.globe_scroll(), 100);
}

TEST(BoxLoopTest, EveryFrameFollowsTheAnimationTable) {
  BoxRig rig;
  rig.box.SetUp();
  int frames = 0;
  int globe_frames = 0;
  while (!rig.box.Finished()) {
    const int k = rig.box.frame();
    ASSERT_EQ(k, frames);
    // Both limits follow from the step sizes: 20 turns of 10 degrees make 200, and 13 steps of
    // 0.05 on top of 0.01 make 0.66.
    EXPECT_EQ(rig.box.angle(), k <= 20 ? 10 * k : 200) << "frame " << k;
    EXPECT_NEAR(rig.box.scale(), k <= 13 ? 0.01 + 0.05 * k : 0.66, 1e-9)
        << "frame " << k;
    // The lid moves in frames 39 to 87 and the walls unfold in frames 89 to 159, while the scroll
    // goes on to the end. At the last frame the flap corner stands at -49 - 71 = -120.
    const int lid_steps = k <= 38 ? 0 : std::min(k - 38, 49);
    const int unfold_steps = k <= 88 ? 0 : std::min(k - 88, 71);
    const int scroll_steps = k <= 88 ? 0 : k - 88;
    // Flap 5's free corner moves out by one per lid step and per unfold
    // step; wall 3's top edge only with the unfolding.
    EXPECT_EQ(BoxCorner(rig.box.model(), 5, 2).x, -lid_steps - unfold_steps)
        << "frame " << k;
    EXPECT_EQ(BoxCorner(rig.box.model(), 3, 1).x, -50 - unfold_steps)
        << "frame " << k;
    EXPECT_EQ(rig.box.globe_scroll(), ExpectedScroll(scroll_steps))
        << "frame " << k;

    // Draws the state checked above without moving it on; only Advance changes the frame number.
    rig.box.DrawFrame();
    const auto& faces = rig.box.projected_faces();
    for (const ProjectedFace& face : faces) {
      for (const ProjectedPoint& p : face) {
        EXPECT_TRUE(p.x >= 73 && p.x <= 245 && p.y >= 23 && p.y <= 146)
            << "frame " << k << ": (" << p.x << ", " << p.y << ")";
      }
    }
    for (std::size_t i = 1; i < faces.size(); ++i) {
      // Faces must be sorted from back to front, so nearer ones cover those behind and the globe
      // can go in before the first with a depth above 0.
      EXPECT_LE(FaceDepth(faces[i - 1]), FaceDepth(faces[i])) << "frame " << k;
    }
    const bool any_in_front =
        std::any_of(faces.begin(), faces.end(),
                    [](const ProjectedFace& f) { return FaceDepth(f) > 0; });
    const bool textured = ShowsTexture(rig.td.platform.VideoMemory());
    // The globe is due from the lid's first step, frame 39, and needs a face in front of it to be
    // drawn at all.
    EXPECT_EQ(textured, k >= 39 && any_in_front) << "frame " << k;
    globe_frames += textured;
    rig.box.Advance();
    ++frames;
  }
  EXPECT_EQ(frames, 193);
  // Together with the check in the loop, this means that every frame from 39 to 192 shows the
  // globe.
  EXPECT_EQ(globe_frames, 193 - 39);
}

TEST(BoxLoopTest, FrameZeroIsATinyBoxAboutTheCentre) {
  BoxRig rig;
  rig.box.SetUp();
  rig.box.DrawFrame();
  const Page& video = rig.td.platform.VideoMemory();
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Faces are filled with colour 0 too, so only grid and outline pixels count towards the
      // bounds.
      if (video[y * kScreenWidth + x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GE(left, 157);
  EXPECT_LE(right, 161);
  EXPECT_GE(top, 97);
  EXPECT_LE(bottom, 101);
  // With nothing drawn, left would still be 320 and right -1, and the four bounds above would
  // pass; this check rules that out.
  EXPECT_LE(left, right);
}

TEST(BoxLoopTest, ATextureOfWidthZeroKeepsTheScrollAndShowsNoGlobe) {
  BoxRig rig(0);
  rig.box.SetUp();
  ASSERT_EQ(rig.globe.texture_width(), 0);
  // The radius comes from the texture's height, so it is 74 even without a single column.
  ASSERT_EQ(rig.globe.globe_radius(), 74);
  while (!rig.box.Finished()) {
    rig.box.DrawFrame();
    ASSERT_FALSE(ShowsTexture(rig.td.platform.VideoMemory()))
        << "frame " << rig.box.frame();
    rig.box.Advance();
    // A width of 0 leaves no range to wrap within, so the scroll has to stay at 0 instead of
    // stepping down by 5.
    ASSERT_EQ(rig.box.globe_scroll(), 0);
  }
}

TEST(BoxLoopTest, RunBoxLoopStopsAtAWaitingKeyWithoutReadingIt) {
  BoxRig rig;
  rig.td.machine.front_end.ScheduleKey(0, BiosKey::Plain('k'));
  // Called without SetUp, unlike in the other tests. Frame 0 afterwards shows that the waiting key
  // ended the loop before the first Advance.
  rig.box.RunBoxLoop();
  EXPECT_EQ(rig.box.frame(), 0);
  EXPECT_TRUE(rig.td.platform.KeyPressed());
  EXPECT_EQ(rig.td.platform.ReadKey(), 'k');
}

}  // namespace
}  // namespace yule
