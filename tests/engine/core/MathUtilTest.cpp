/*
 * Pins down the results of the scalar, angle and vector helpers, mostly at their edges: halves,
 * signed zeros, NaN, floats beyond int, reversed and empty ranges. Most tests walk a table of
 * inputs and expected values and print the input of a failing row. Results that a float holds
 * exactly are compared with EXPECT_EQ, while those that go through trigonometry or wrapping get a
 * tolerance. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"

namespace {

TEST(MathUtil, RoundHalfEven) {
  struct Case {
    float in;
    int out;
  };
  // A half goes to its even neighbour, so 1.5 and 2.5 both give 2. Values outside int stop at its
  // ends, and NaN gives 0.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},    {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},       {-1.5f, -2},
                        {-2.5f, -2}, {0.49f, 0},   {0.51f, 1},  {-2.6f, -3},  {7.0f, 7},        {1e10f, INT_MAX},
                        {-1e10f, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(eng::RoundHalfEven(c.in), c.out) << c.in;
}

// Halves away from zero, as std::round and std::lround: the frame's rounding must match them bit for bit,
// sign of a zero included.
TEST(MathUtil, RoundHalfAwayMatchesTheLibrary) {
  // 0.49999997f is the largest float below 0.5; adding 0.5 to it rounds up to 1.0f, so a plain
  // floor(v + 0.5f) would give 1 instead of 0. 8388607.5f is the largest float that still has a
  // half.
  const float cases[] = {0.0f,       -0.0f,     0.3f,       -0.3f,      0.5f,        -0.5f,      0.49999997f,
                         -0.49999997f, 1.5f,    2.5f,       -2.5f,      1.4999999f,  2.5000002f, 1023.5f,
                         -1023.5f,   8388607.5f, -8388607.5f, 8388608.0f, 16777217.0f, 3e9f,       -3e9f,
                         1e-30f,     -1e-30f};
  for (float v : cases) {
    const float got = eng::RoundHalfAway(v), want = std::round(v);
    EXPECT_EQ(got, want) << v;
    // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared separately: -0.3 must give -0.
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << v;
    // Keeps the cast of the lround result within int; the 3e9 values are checked for saturation
    // below.
    if (std::abs(v) < 2e9f) {
      EXPECT_EQ(eng::RoundToInt(v), static_cast<int>(std::lround(v))) << v;
    }
  }
  EXPECT_TRUE(std::isnan(eng::RoundHalfAway(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(eng::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(eng::RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(eng::RoundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(eng::RoundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
}

// The int form is exact over all of int: below 2^23 it rounds halves away from zero, from there every float is
// whole and the ones int holds map to themselves; 2^31 (which 2147483647.0f is) and beyond saturate, as do -2^31's
// float neighbours below it.
TEST(MathUtil, RoundToIntIsExactToTheEndsOfInt) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    int out;
  };
  // 2147483520 is 2^31 - 128, the largest float that int can hold, so it must come back unchanged
  // while the next float up saturates.
  const Case cases[] = {{0.5f, 1},
                        {-0.5f, -1},
                        {2.5f, 3},
                        {-2.5f, -3},
                        {4194303.5f, 4194304},
                        {8388606.5f, 8388607},
                        {-8388606.5f, -8388607},
                        {8388607.5f, 8388608},
                        {-8388607.5f, -8388608},
                        {8388608.0f, 8388608},
                        {-8388608.0f, -8388608},
                        {8388609.0f, 8388609},
                        {16777218.0f, 16777218},
                        {1073741824.0f, 1073741824},
                        {2000000000.0f, 2000000000},
                        {2147483392.0f, 2147483392},
                        {2147483520.0f, 2147483520},
                        {-2147483520.0f, -2147483520},
                        {2147483647.0f, INT_MAX},
                        {2147483648.0f, INT_MAX},
                        {2147483904.0f, INT_MAX},
                        {-2147483648.0f, INT_MIN},
                        {-2147483904.0f, INT_MIN},
                        {3e9f, INT_MAX},
                        {-3e9f, INT_MIN},
                        {inf, INT_MAX},
                        {-inf, INT_MIN},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  // Without std::fixed the default six digits would print 8388609 as 8.38861e+06 and hide which
  // row failed.
  for (const Case& c : cases) EXPECT_EQ(eng::RoundToInt(c.in), c.out) << std::fixed << c.in;

  // Each binade from 2^23 to 2^30 on both sides: its first and last thousand floats and a stride between.
  for (int exponent = 23; exponent <= 30; ++exponent) {
    const float low = std::ldexp(1.0f, exponent), high = std::ldexp(1.0f, exponent + 1);
    // high already belongs to the next binade, and for exponent 30 it is 2^31, which int cannot
    // hold; the last float below it is the upper end.
    const float ends[] = {low, std::nextafter(high, 0.0f)};
    for (const float end : ends) {
      float v = end;
      // Walks upwards from low and downwards from the upper end, so both runs stay inside the
      // binade.
      for (int i = 0; i < 1000; ++i, v = end == low ? std::nextafter(v, inf) : std::nextafter(v, 0.0f)) {
        for (const float s : {v, -v}) {
          // Floats of this size are whole, so the cast is exact and serves as the expected value.
          // ASSERT stops at the first mismatch instead of reporting thousands.
          ASSERT_EQ(eng::RoundToInt(s), static_cast<long long>(s)) << std::fixed << s;
        }
      }
    }
    // The power of two is the gap between neighbouring floats in this binade, so each step skips
    // 997 floats: for exponent 30 the gap is 128 and the step 127616. Every sum below high is
    // therefore exact.
    const float step = std::ldexp(1.0f, exponent - 23) * 997.0f;
    for (float v = low; v < high; v += step) {
      for (const float s : {v, -v}) {
        ASSERT_EQ(eng::RoundToInt(s), static_cast<long long>(s)) << std::fixed << s;
      }
    }
  }
}

TEST(MathUtil, ClampLerpInverseLerp) {
  EXPECT_EQ(eng::Clamp(5, 0, 3), 3);
  EXPECT_EQ(eng::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(eng::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(eng::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
  // Lerp limits the fraction to 0..1, so 2.0 stops at 4, while LerpUnclamped goes on to 2 + 2 * 2
  // = 6.
  EXPECT_EQ(eng::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(eng::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(eng::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(eng::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(eng::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // A reversed range works as well: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(eng::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  // Equal ends would divide zero by zero; the result has to be 0, not NaN.
  EXPECT_EQ(eng::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(eng::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // The step is a size without direction; the sign comes from where the target lies.
  EXPECT_EQ(eng::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(eng::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(eng::MoveTowards(10.0f, 10.0f, 0.0f), 10.0f);
}

TEST(MathUtil, Approximately) {
  EXPECT_TRUE(eng::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_TRUE(eng::Approximately(0.0f, 1e-7f));
  // The tolerance grows with the values: 0.5 passes at a million, while 0.001 fails at 1. Near
  // zero a small fixed allowance remains, since 1e-7 passes and 1e-5 does not.
  EXPECT_TRUE(eng::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(eng::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(eng::Approximately(0.0f, 1e-5f));
}

TEST(MathUtil, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // For t = 4 and length 3, Repeat wraps to 4 - 3 = 1 and PingPong turns back to 3 - 1 = 2. At t =
  // length Repeat is already 0 while PingPong is at its peak. Negative t continues the same
  // pattern.
  const Case cases[] = {{0.0f, 3.0f, 0.0f, 0.0f},  {2.0f, 3.0f, 2.0f, 2.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
                        {4.0f, 3.0f, 1.0f, 2.0f},  {7.0f, 3.0f, 1.0f, 1.0f},  {-1.0f, 3.0f, 2.0f, 1.0f},
                        {6.0f, 3.0f, 0.0f, 0.0f},  {1.5f, 1.0f, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(eng::Repeat(c.t, c.length), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(eng::PingPong(c.t, c.length), c.pingPong) << c.t;
  }
}

TEST(MathUtil, DeltaAngleAndLerpAngleTakeTheShortTurn) {
  struct Case {
    float from, to, delta;
  };
  // From 350 to 10 the raw difference of -340 becomes 20. An exact half turn comes out as +180
  // whichever way it is written.
  const Case cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                        {720, 45, 45}, {-90, 90, 180}, {30, 30, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(eng::DeltaAngle(c.from, c.to), c.delta) << c.from << "->" << c.to;
  // The result is not wrapped into one turn: 350 + 20 * 0.5 is 360, not 0. A fraction of 2 is
  // limited to 1, giving 370.
  EXPECT_FLOAT_EQ(eng::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(eng::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
}

TEST(MathUtil, AnglesOfVectors) {
  struct Case {
    eng::Vec2 v;
    float deg;
  };
  // A zero vector must give 0 whatever the signs of its zeros; atan2 alone would return a half
  // turn when x is -0.
  const Case cases[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, 1}, 45},
                        {{0, 0}, 0}, {{-0.0f, 0.0f}, 0}, {{-0.0f, -0.0f}, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(eng::AngleDeg(c.v), c.deg) << c.v.x << "," << c.v.y;

  EXPECT_FLOAT_EQ(eng::SignedAngle({1, 0}, {0, 1}), 90.0f);
  EXPECT_FLOAT_EQ(eng::SignedAngle({0, 1}, {1, 0}), -90.0f);
  EXPECT_FLOAT_EQ(eng::SignedAngle({1, 1}, {-1, 1}), 90.0f);
  EXPECT_FLOAT_EQ(eng::SignedAngle({2, 0}, {-3, 0}), 180.0f);
  EXPECT_FLOAT_EQ(eng::SignedAngle({0, 0}, {1, 0}), 0.0f);
}

TEST(MathUtil, RotateTurnsCounterClockwise) {
  eng::Vec2 r = eng::Rotate({1, 0}, 90);
  // The float for 90 degrees in radians is not exactly a quarter turn, so x may miss zero
  // slightly.
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  r = eng::Rotate({2, 1}, -180);
  EXPECT_NEAR(r.x, -2.0f, 1e-5f);
  EXPECT_NEAR(r.y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(eng::DEG2RAD * eng::RAD2DEG, 1.0f);
}

TEST(MathUtil, CeilDivForEverySign) {
  struct Case {
    int a, b, ceil;
  };
  // Integer division truncates towards zero, which is already the ceiling for a negative quotient:
  // -7 / 2 gives -3. Only a positive quotient with a remainder needs one more: 7 / 2 gives 3, then
  // 4.
  const Case cases[] = {{7, 2, 4}, {6, 2, 3}, {0, 5, 0}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 4}, {1, 11, 1}, {-1, 11, 0}};
  for (const Case& c : cases) EXPECT_EQ(eng::CeilDiv(c.a, c.b), c.ceil) << c.a << "/" << c.b;
}

TEST(MathUtil, Sign) {
  EXPECT_EQ(eng::Sign(-3.5f), -1.0f);
  // Zero has a sign of 0 and does not count as positive.
  EXPECT_EQ(eng::Sign(0.0f), 0.0f);
  EXPECT_EQ(eng::Sign(2.0f), 1.0f);
  EXPECT_EQ(eng::Sign(-4), -1);
  EXPECT_EQ(eng::Sign(0), 0);
}

}  // namespace
