/*
 * Checks the steps that turn box corners into screen faces in drawing order. RotateAndProject
 * turns points by three angles in radians, scales them and moves them to a screen centre;
 * FaceDepth averages the depths of four corners, and SortFaces orders faces by that average,
 * smallest first. The cases fix the order of the turns, the rounding and the treatment of equal
 * depths, since a change to one of them moves pixels or swaps faces.
 */
#include "scenes3d/projection.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace yule {
namespace {

TEST(ProjectionTest, DegToRad) {
  EXPECT_DOUBLE_EQ(DegToRad(180), std::numbers::pi);
  EXPECT_DOUBLE_EQ(DegToRad(90), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(DegToRad(-20), -std::numbers::pi / 9);
}

// One point with its angles, centre and scale, and the exact integers expected.
struct ProjectCase {
  const char* name;
  Point3 point;
  double a, b, c;
  std::int16_t centre_x, centre_y;
  double scale;
  ProjectedPoint expected;
};

TEST(ProjectionTest, RotateAndProjectCases) {
  // The turns run a, c, b, and two cases depend on it: with c first, (0, 0, 10) would end at (-10,
  // 0, 0), and with b first, (10, 0, 0) would end at (0, -10, 0). The centre is added before
  // rounding: -51 * 0.5 + 100 = 74.5 gives 75, whereas rounding first would give 74. Halves round
  // away from zero.
  const std::vector<ProjectCase> cases = {
      {"unturned", {-50, 0, 0}, 0, 0, 0, 149, 99, 1, {99, 99, 0}},
      {"c turns left to below",
       {-50, 0, 0},
       0,
       0,
       DegToRad(90),
       149,
       99,
       1,
       {149, 149, 0}},
      {"b tilts",
       {-50, -50, 50},
       0,
       DegToRad(20),
       0,
       159,
       99,
       1,
       {109, 69, 64}},
      {"a turns about the vertical",
       {-50, -50, 50},
       DegToRad(90),
       0,
       0,
       0,
       0,
       1,
       {-50, -50, -50}},
      {"half rounds up", {51, 0, 0}, 0, 0, 0, 0, 0, 0.5, {26, 0, 0}},
      {"half rounds down", {-51, 0, 0}, 0, 0, 0, 0, 0, 0.5, {-26, 0, 0}},
      {"rounding after the centre",
       {-51, 0, 0},
       0,
       0,
       0,
       100,
       0,
       0.5,
       {75, 0, 0}},
      {"depth has no centre",
       {0, 0, 51},
       0,
       0,
       0,
       100,
       100,
       0.5,
       {100, 100, 26}},
      {"negative depth half", {0, 0, -51}, 0, 0, 0, 0, 0, 0.5, {0, 0, -26}},
      // a before c: a carries z into x, which c then carries into y.
      {"a before c",
       {0, 0, 10},
       DegToRad(90),
       0,
       DegToRad(90),
       0,
       0,
       1,
       {0, 10, 0}},
      // c before b: c carries x into y, which b then carries into depth.
      {"c before b",
       {10, 0, 0},
       0,
       DegToRad(90),
       DegToRad(90),
       0,
       0,
       1,
       {0, 0, 10}},
  };
  for (const ProjectCase& c : cases) {
    const Point3 in[] = {c.point};
    ProjectedPoint out[1];
    RotateAndProject(in, c.a, c.b, c.c, c.centre_x, c.centre_y, c.scale, out);
    EXPECT_EQ(out[0], c.expected) << c.name << ": got (" << out[0].x << ", "
                                  << out[0].y << ", " << out[0].depth << ")";
  }
}

TEST(ProjectionTest, ProjectsEveryPointAtItsIndex) {
  const Point3 in[] = {{-50, 0, 0}, {0, -20, 0}, {10, 10, 0}};
  // The fourth element lies outside the span passed on and must keep its sevens, which shows that
  // nothing is written past the last point.
  ProjectedPoint out[4] = {{}, {}, {}, {7, 7, 7}};
  RotateAndProject(in, 0, 0, 0, 149, 99, 2, std::span(out, 3));
  // Each coordinate is scaled before the centre is added: -50 * 2 + 149 = 49.
  EXPECT_EQ(out[0], (ProjectedPoint{49, 99, 0}));
  EXPECT_EQ(out[1], (ProjectedPoint{149, 59, 0}));
  EXPECT_EQ(out[2], (ProjectedPoint{169, 119, 0}));
  EXPECT_EQ(out[3], (ProjectedPoint{7, 7, 7}));
}

TEST(ProjectionTest, CountZeroProjectsAndSortsNothing) {
  ProjectedPoint out[1] = {{5, 6, 7}};
  // The number of input points decides how much is written, so the one output element keeps its
  // value although there is room for a result.
  RotateAndProject(std::span<const Point3>(), 1, 2, 3, 10, 10, 1, out);
  EXPECT_EQ(out[0], (ProjectedPoint{5, 6, 7}));
  ProjectedFace faces[1] = {{{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}}};
  SortFaces(std::span(faces, 0));
  EXPECT_EQ(faces[0][3], (ProjectedPoint{4, 4, 4}));
}

TEST(ProjectionTest, FaceDepthIsTheExactQuarter) {
  const ProjectedFace face = {{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 5}}};
  // The sum 11 over 4 must keep its fraction; integer division would give 2, and 0 for the
  // negative face. Quarters are exact in binary, so plain equality is enough.
  EXPECT_EQ(FaceDepth(face), 2.75);
  const ProjectedFace negative = {
      {{0, 0, -1}, {0, 0, -2}, {0, 0, 0}, {0, 0, 0}}};
  EXPECT_EQ(FaceDepth(negative), -0.75);
}

// A face whose corners all have `depth`; x tells the faces apart, and each
// corner's y its place in the face.
ProjectedFace Face(std::int16_t id, std::int16_t depth) {
  return {{{id, 1, depth}, {id, 2, depth}, {id, 3, depth}, {id, 4, depth}}};
}

std::vector<std::int16_t> Ids(const std::vector<ProjectedFace>& faces) {
  std::vector<std::int16_t> ids;
  for (const ProjectedFace& face : faces) {
    // Sorting must move a face as a whole, with its four corners still in their places. EXPECT is
    // used because ASSERT cannot return from a function that has a result.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(face[k].y, k + 1) << "corner order";
    ids.push_back(face[0].x);
  }
  return ids;
}

TEST(ProjectionTest, SortFacesAscendingWithTheDoubleLoopsOrder) {
  struct Case {
    std::vector<std::int16_t> depths;
    std::vector<std::int16_t> ids;  // 1 = A, 2 = B, ...
  };
  // Equal depths trade places: depths 0, 0, 1 give B, A, C. A stable sort would leave A, B, C and
  // fail here, so it cannot simply replace SortFaces.
  for (const Case& c : {Case{{3, 1, 2}, {2, 3, 1}},  // B, C, A
                        Case{{0, 0, 1}, {2, 1, 3}},  // B, A, C: equals swap
                        Case{{1, 2, 3}, {1, 2, 3}}, Case{{5}, {1}}}) {
    std::vector<ProjectedFace> faces;
    for (std::size_t i = 0; i < c.depths.size(); ++i) {
      faces.push_back(Face(static_cast<std::int16_t>(i + 1), c.depths[i]));
    }
    SortFaces(faces);
    EXPECT_EQ(Ids(faces), c.ids);
  }
}

TEST(ProjectionTest, SortFacesComparesQuarterDepths) {
  // Averages 0.25 and 0: the second face sorts first. Rounded averages
  // would be equal and leave the order as it was.
  std::vector<ProjectedFace> faces = {
      {{{1, 1, 1}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}}}, Face(2, 0)};
  SortFaces(faces);
  EXPECT_EQ(Ids(faces), (std::vector<std::int16_t>{2, 1}));
}

}  // namespace
}  // namespace yule
