#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/AnimationCurve.h"

namespace {

using eng::AnimationCurve;

TEST(AnimationCurve, LinearIsAStraightLineAlsoBeyondItsKeys) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
  struct Case {
    float t, v;
  };
  const Case cases[] = {{0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 6}, {-1, -2}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << k.t;
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndBeyond) {
  AnimationCurve c = AnimationCurve::EaseInOut(1, 10, 3, 20);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 15);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 20);
  EXPECT_FLOAT_EQ(c.Evaluate(5), 20);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 10);
  // Smoothstep shape: a quarter of the way in it has covered 15.625 % of the change.
  EXPECT_NEAR(c.Evaluate(1.5f), 10 + 10 * 0.15625f, 1e-5f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(9), 7);
}

TEST(AnimationCurve, HermiteUsesBothTangents) {
  // Rises with slope 2 out of the first key and arrives with slope -2 at the second.
  AnimationCurve c({{0, 0, 0, 2}, {1, 0, -2, 0}});
  // h10(0.5) * 2 + h11(0.5) * -2 = 0.125 * 2 + (-0.125) * -2.
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(0.01f), 0.02f, 1e-3f);
}

TEST(AnimationCurve, ContinuesAlongTheEndTangentsPastItsKeys) {
  AnimationCurve c({{0, 1, -3, 5}, {1, 2, 0.5f, 4}});
  EXPECT_FLOAT_EQ(c.Evaluate(3), 2 + 4 * 2);
  EXPECT_FLOAT_EQ(c.Evaluate(-2), 1 + -3 * -2);
}

TEST(AnimationCurve, KeysAreSortedAndSegmentsPickedByTime) {
  AnimationCurve c({{2, 20, 10, 10}, {0, 0, 10, 10}, {1, 10, 10, 10}});
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[0].time, 0);
  EXPECT_EQ(c.StartTime(), 0);
  EXPECT_EQ(c.EndTime(), 2);
  struct Case {
    float t, v;
  };
  const Case cases[] = {{0.25f, 2.5f}, {1, 10}, {1.5f, 15}, {2, 20}, {2.5f, 25}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << k.t;
}

TEST(AnimationCurve, FromPairsGivesSmoothTangents) {
  AnimationCurve c = AnimationCurve::FromPairs({{2, 0}, {0, 0}, {1, 1}});
  ASSERT_EQ(c.Keys().size(), 3u);
  // Inner key: slope between its neighbours (0 here); end keys: slope of their segment.
  EXPECT_FLOAT_EQ(c.Keys()[1].inTangent, 0);
  EXPECT_FLOAT_EQ(c.Keys()[0].outTangent, 1);
  EXPECT_FLOAT_EQ(c.Keys()[2].inTangent, -1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(3), -1);

  // Points on a line give back the line.
  AnimationCurve line = AnimationCurve::FromPairs(std::vector<std::pair<float, float>>{{0, 1}, {1, 3}, {3, 7}});
  for (float t : {-1.0f, 0.5f, 2.0f, 4.0f}) EXPECT_NEAR(line.Evaluate(t), 1 + 2 * t, 1e-5f) << t;
}

TEST(AnimationCurve, DegenerateCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve single({{1, 5, 2, 3}});
  EXPECT_FLOAT_EQ(single.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(single.Evaluate(2), 8);
  EXPECT_FLOAT_EQ(single.Evaluate(0), 3);
  // A non-finite tangent makes a step that holds the left key's value.
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 2, inf, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 2);
  // Two keys at the same time: no division by zero.
  AnimationCurve same({{1, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}});
  EXPECT_FLOAT_EQ(same.Evaluate(1.5f), 2.5f);
  EXPECT_TRUE(std::isfinite(AnimationCurve::Linear(1, 1, 1, 2).Evaluate(4)));
}

}  // namespace
