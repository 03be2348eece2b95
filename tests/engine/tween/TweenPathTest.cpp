/*
 * Checks how a TweenPath maps a fraction of its length to a point, for curved, straight and
 * degenerate point lists, without a world or frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(TweenPath, CatmullRomPassesThroughEveryPoint) {
  std::vector<Vec3> points{{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 4, 1}};
  TweenPath path(points, PathType::CatmullRom, 16);
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(path.PointAt(path.FractionAtPoint(i)), points[i], 1e-4f);
    if (i + 1 < points.size()) ExpectNear(path.SegmentPoint(i, 0), points[i], 1e-6f);
  }
  // A curve through bent points is longer than the polyline.
  TweenPath line(points, PathType::Linear, 16);
  EXPECT_GT(path.Length(), line.Length());
  EXPECT_EQ(path.PointAt(1), points.back());
}

// The length is 1 + 3 = 4, so fraction 0.25 is 1 unit along, exactly the corner, and 0.5 is 2
// units, 1 above it. Equal shares per segment would put the corner at 0.5.
TEST(TweenPath, LinearPathIsWalkedAtConstantSpeed) {
  TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear, 10);
  EXPECT_FLOAT_EQ(path.Length(), 4);
  ExpectNear(path.PointAt(0.25f), {1, 0, 0}, 1e-6f);
  ExpectNear(path.PointAt(0.5f), {1, 1, 0}, 1e-6f);
  ExpectNear(path.PointAt(0.125f), {0.5f, 0, 0}, 1e-6f);
}

TEST(TweenPath, DegeneratePaths) {
  EXPECT_EQ(TweenPath().PointAt(0.5f), (Vec3{}));
  TweenPath single({{2, 3, 0}}, PathType::CatmullRom, 4);
  EXPECT_EQ(single.PointAt(0.7f), (Vec3{2, 3, 0}));
  EXPECT_EQ(single.Length(), 0);
  // The total length is zero here; a NaN from dividing by it would fail the comparison.
  TweenPath repeated({{1, 1, 0}, {1, 1, 0}}, PathType::Linear, 1);
  EXPECT_EQ(repeated.PointAt(0.5f), (Vec3{1, 1, 0}));
}
