/*
 * Checks the easing curves as functions from progress to value, and the names that stand for them.
 * Loops over the whole enum cover what holds for each curve: exact ends, clamping, no jump near
 * the ends and a name that parses back. A table of known values and a symmetry check then pin down
 * the shapes in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Ease.h"

namespace {

using eng::Ease;

// Needs InOutBounce to stay the last enumerator and the values to run from 0 without gaps; an ease
// added after it would be skipped by the loops below.
constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < EASE_COUNT; ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_EQ(eng::EaseValue(ease, 0.0f), 0.0f) << eng::EaseName(ease);
    EXPECT_EQ(eng::EaseValue(ease, 1.0f), 1.0f) << eng::EaseName(ease);
    // Outside [0, 1] the progress is clamped.
    EXPECT_EQ(eng::EaseValue(ease, -0.5f), 0.0f) << eng::EaseName(ease);
    EXPECT_EQ(eng::EaseValue(ease, 1.5f), 1.0f) << eng::EaseName(ease);
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // it has to read as progress 0.
    EXPECT_EQ(eng::EaseValue(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << eng::EaseName(ease);
  }
}

TEST(Ease, EveryEaseIsContinuousNearItsEnds) {
  // A wrong constant shows up as a jump between the exact end value and its neighbour.
  for (int i = 0; i < EASE_COUNT; ++i) {
    auto ease = static_cast<Ease>(i);
    // The tolerance leaves room for steep but correct curves: a circular ease has already moved by
    // sqrt(2e-4), about 0.014, after a step of 1e-4.
    EXPECT_NEAR(eng::EaseValue(ease, 1e-4f), 0.0f, 0.02f) << eng::EaseName(ease);
    EXPECT_NEAR(eng::EaseValue(ease, 1.0f - 1e-4f), 1.0f, 0.02f) << eng::EaseName(ease);
  }
}

TEST(Ease, MidValues) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // Values follow from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InCirc at
  // 0.6 is 1 - sqrt(1 - 0.36) = 0.2. Back and Elastic leave [0, 1] on purpose, so results must not
  // be clamped as progress is.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710677f},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},       {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(eng::EaseValue(c.ease, c.t), c.value, 1e-5f) << eng::EaseName(c.ease);
}

TEST(Ease, InOutEasesAreSymmetric) {
  const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad,  Ease::InOutCubic,   Ease::InOutQuart, Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc,  Ease::InOutBack,    Ease::InOutElastic, Ease::InOutBounce};
  for (Ease e : inOut) {
    for (float t : {0.1f, 0.2f, 0.35f, 0.45f}) {
      // InOutQuad, for example, gives 0.125 at 0.25 and 0.875 at 0.75, which add up to 1.
      EXPECT_NEAR(eng::EaseValue(e, t) + eng::EaseValue(e, 1.0f - t), 1.0f, 1e-4f) << eng::EaseName(e) << " " << t;
    }
  }
}

TEST(Ease, NamesRoundTripAndDefault) {
  for (int i = 0; i < EASE_COUNT; ++i) {
    auto ease = static_cast<Ease>(i);
    ASSERT_FALSE(eng::EaseName(ease).empty());
    EXPECT_EQ(eng::EaseFromName(eng::EaseName(ease)), ease);
  }
  EXPECT_EQ(eng::EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_EQ(eng::EaseName(Ease::InOutBounce), "InOutBounce");
  EXPECT_EQ(eng::EaseFromName("outquad"), std::nullopt);
  EXPECT_EQ(eng::EaseFromName(""), std::nullopt);
  // One past the last enumerator has an empty name.
  EXPECT_EQ(eng::EaseName(static_cast<Ease>(EASE_COUNT)), "");
  EXPECT_EQ(eng::DEFAULT_EASE, Ease::OutQuad);
}

}  // namespace
