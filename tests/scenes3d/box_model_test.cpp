/*
 * Checks where the corners of the box stand while its lid opens and its walls unfold. Each test
 * fills a model with InitBoxModel, moves it in place with OpenLidStep and then UnfoldStep, and
 * reads corners back through BoxCorner, where faces and corners count from 1. Positions build up
 * step by step, so a result depends on how many steps ran and, for UnfoldStep, also on the frame
 * number passed in.
 */
#include "scenes3d/box_model.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace yule {
namespace {

TEST(BoxModelTest, LidStepsRaiseTheFreeEdgesOfTheFlaps) {
  BoxModel model;
  InitBoxModel(model);
  BoxModel closed = model;
  for (int step = 0; step < 49; ++step) OpenLidStep(model);
  // The parentheses around each Point3 keep the macro from splitting its arguments at the commas
  // inside the braces.
  EXPECT_EQ(BoxCorner(model, 5, 2), (Point3{-49, -99, -50}));
  EXPECT_EQ(BoxCorner(model, 5, 3), (Point3{-49, -99, 50}));
  EXPECT_EQ(BoxCorner(model, 6, 2), (Point3{49, -99, -50}));
  EXPECT_EQ(BoxCorner(model, 6, 3), (Point3{49, -99, 50}));
  for (int face = 1; face <= kBoxFaceCount; ++face) {
    for (int corner = 1; corner <= 4; ++corner) {
      // These four corners are the ones the lid moves; the rest must still equal the copy taken
      // before the first step.
      if ((face == 5 || face == 6) && (corner == 2 || corner == 3)) continue;
      EXPECT_EQ(BoxCorner(model, face, corner), BoxCorner(closed, face, corner))
          << face << "/" << corner;
    }
  }
}

TEST(BoxModelTest, AfterTheLidAndTheUnfoldingTheBoxLiesOpen) {
  BoxModel model;
  InitBoxModel(model);
  BoxModel closed = model;
  for (int n = 39; n < 88; ++n) OpenLidStep(model);
  // Frames 89 to 159 are 71 steps, so the moved corners end at y = -50 + 71 = 21. Faces 3 and 4
  // slide on each step, to x = 50 + 71 = 121 either side; faces 1 and 2 slide only on the 35 even
  // frames, to z = 50 + 35 = 85 either side.
  for (int n = 89; n < 160; ++n)
    UnfoldStep(model, static_cast<std::uint8_t>(n));

  const std::map<std::pair<int, int>, Point3> moved = {
      {{1, 1}, {-85, 21, 85}},   {{1, 2}, {15, 21, 85}},
      {{2, 1}, {-15, 21, -85}},  {{2, 2}, {85, 21, -85}},
      {{3, 1}, {-121, 21, 50}},  {{3, 2}, {-121, 21, -50}},
      {{4, 1}, {121, 21, 50}},   {{4, 2}, {121, 21, -50}},
      {{5, 1}, {-121, 21, -50}}, {{5, 2}, {-120, 21, -50}},
      {{5, 3}, {-120, 21, 50}},  {{5, 4}, {-121, 21, 50}},
      {{6, 1}, {121, 21, -50}},  {{6, 2}, {120, 21, -50}},
      {{6, 3}, {120, 21, 50}},   {{6, 4}, {121, 21, 50}},
  };
  for (int face = 1; face <= kBoxFaceCount; ++face) {
    for (int corner = 1; corner <= 4; ++corner) {
      // A corner without an entry in the table must not have moved at all, so a stray change to
      // the floor edges fails too.
      const auto it = moved.find({face, corner});
      const Point3 expected =
          it != moved.end() ? it->second : BoxCorner(closed, face, corner);
      EXPECT_EQ(BoxCorner(model, face, corner), expected)
          << "face " << face << " corner " << corner;
    }
  }
}

TEST(BoxModelTest, WallsInTheZPlanesSlideOnlyOnEvenFrames) {
  BoxModel model;
  InitBoxModel(model);
  UnfoldStep(model, 89);
  EXPECT_EQ(BoxCorner(model, 1, 1), (Point3{-50, -49, 50}));
  EXPECT_EQ(BoxCorner(model, 2, 2), (Point3{50, -49, -50}));
  UnfoldStep(model, 90);
  EXPECT_EQ(BoxCorner(model, 1, 1), (Point3{-51, -48, 51}));
  EXPECT_EQ(BoxCorner(model, 2, 2), (Point3{51, -48, -51}));
}

TEST(BoxModelTest, FlapsFallTwiceAsFastAsTheirHingesThenFollowThem) {
  BoxModel model;
  InitBoxModel(model);
  for (int step = 0; step < 49; ++step) OpenLidStep(model);
  // The free corner's y starts at -99 and rises by 2 while it is less than
  // the hinge's, which is -50 + k after k steps. From step 50 on it is level
  // with the hinge after odd steps and one past it after even ones.
  const std::map<int, int> free_y = {{1, -97}, {49, -1}, {50, 1}, {51, 1},
                                     {52, 3},  {53, 3},  {54, 5}, {71, 21}};
  for (int k = 1; k <= 71; ++k) {
    UnfoldStep(model, static_cast<std::uint8_t>(88 + k));
    const auto it = free_y.find(k);
    // Steps without an entry still have to run, because the next position builds on them.
    if (it == free_y.end()) continue;
    EXPECT_EQ(BoxCorner(model, 5, 2).y, it->second) << "step " << k;
    EXPECT_EQ(BoxCorner(model, 6, 3).y, it->second) << "step " << k;
    EXPECT_EQ(BoxCorner(model, 5, 1).y, -50 + k) << "step " << k;
  }
}

}  // namespace
}  // namespace yule
