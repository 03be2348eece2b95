/*
 * Plays the move-bonus effect frame by frame and checks its timeline: ten bubbles pop in one after
 * another, then leave in the same order, fly to a target object and fade out. StartEffect begins a
 * run and resets whatever an earlier run left behind. The tests then step through time with At,
 * which counts from the start of the run, so its times must rise within a run and elapsed must be
 * cleared for a new one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolTemplates.h"
#include "game/play/MoveBonusCtr.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

class MoveBonusCtrTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Registration comes first because the effect is instantiated from a template path. A fatal
    // failure in SetUp also keeps the test body from using a null fx.
    ASSERT_GT(PoolTemplates::Register(), 0);
    eng::GameObject* obj = eng::Templates::Instantiate("Pool/MoveBonusEffect", {.position = {5.5f, 7.5f, 0}});
    ASSERT_NE(obj, nullptr);
    fx = obj->GetComponent<MoveBonusCtr>();
    ASSERT_NE(fx, nullptr);
    // The timings below rely on exactly ten bubbles, with index 9 as the last.
    ASSERT_EQ(fx->bubbles.size(), 10u);
    ASSERT_EQ(fx->bubbleImgs.size(), 10u);
    target = eng::GameObject::Create("Target");
    target->transform().SetPosition({4.0f, -6.0f, 0});
  }
  // Runs frames until `seconds` have passed since the start.
  void At(double seconds) {
    // The small tolerance keeps rounding in the summed steps from costing an extra frame. A time
    // already reached runs no frames.
    while (elapsed < seconds - 1e-9) {
      Frames(1);
      elapsed += STEP;
    }
  }
  float ScaleOf(std::size_t i) const { return fx->bubbles[i].Get()->transform().LocalScale().x; }
  eng::Vec3 PosOf(std::size_t i) const { return fx->bubbles[i].Get()->transform().Position(); }
  float AlphaOf(std::size_t i) const { return fx->bubbleImgs[i].Get()->color.a; }

  MoveBonusCtr* fx = nullptr;
  eng::GameObject* target = nullptr;
  double elapsed = 0;
};

TEST_F(MoveBonusCtrTest, BubblesPopInOneAfterAnotherThenFlyAndFade) {
  fx->StartEffect(target);
  EXPECT_EQ(fx->transform().LocalScale().x, 0.0f);
  EXPECT_EQ(fx->glow.Get()->transform().LocalScale().x, MoveBonusCtr::GLOW_START_SCALE);
  const eng::Vec3 layoutLast = fx->bubblePos.back();
  At(0.8);
  EXPECT_EQ(ScaleOf(9), 0.0f) << "the last of 10 pops in at 0.085 + 9 * 0.085 = 0.85 s";
  EXPECT_GT(ScaleOf(0), 0.5f);
  At(0.9);
  EXPECT_GT(ScaleOf(9), 0.0f);
  At(1.2);
  EXPECT_NEAR(fx->transform().LocalScale().x, MoveBonusCtr::START_SCALE, 1e-3);
  At(1.4);
  EXPECT_NEAR(ScaleOf(9), 1.0f, 1e-3);
  // The last bubble leaves at 1.25 + 0.765 = 2.015 s, so at 1.95 s it must still sit at its layout
  // position.
  At(1.95);
  EXPECT_NEAR(fx->bubbles[9].Get()->transform().LocalPosition().x, layoutLast.x, 1e-4)
      << "the last bubble leaves 1.25 + 9 * 0.085 s after the start";
  // This is about 0.69 s after the last departure, so all flights and fades have ended.
  At(2.7);
  for (std::size_t i = 0; i < fx->bubbles.size(); ++i) {
    EXPECT_NEAR(PosOf(i).x, 4.0f, 1e-3);
    EXPECT_NEAR(PosOf(i).y, -6.0f, 1e-3) << i;
    EXPECT_NEAR(AlphaOf(i), 0.0f, 1e-3);
  }
  EXPECT_NEAR(fx->glow.Get()->transform().LocalScale().x, 0.0f, 1e-3);
  EXPECT_NEAR(fx->transform().LocalScale().x, 1.0f, 1e-3);
}

TEST_F(MoveBonusCtrTest, ASecondRunStartsFromTheTemplateLayout) {
  fx->StartEffect(target);
  const std::vector<eng::Vec3> layout = fx->bubblePos;
  // With departures every 0.085 s from 1.25 s, bubbles 0 to 4 have left by now, the fifth at 1.59
  // s.
  At(1.6);  // some bubbles are on their way
  fx->StartEffect(target);
  // No frame runs between the restart and these checks, so StartEffect itself must restore
  // position, scale and alpha.
  for (std::size_t i = 0; i < fx->bubbles.size(); ++i) {
    const eng::Vec3 p = fx->bubbles[i].Get()->transform().LocalPosition();
    EXPECT_NEAR(p.x, layout[i].x, 1e-5);
    EXPECT_NEAR(p.y, layout[i].y, 1e-5);
    EXPECT_EQ(ScaleOf(i), 0.0f);
    EXPECT_EQ(AlphaOf(i), 1.0f);
  }
  // Without this reset At(1.2) would run nothing, since 1.6 s have already been counted.
  elapsed = 0;
  // The new run sends off its first bubble only at 1.25 s, so any displacement at 1.2 s would come
  // from a leftover flight.
  At(1.2);
  for (std::size_t i = 0; i < fx->bubbles.size(); ++i)
    EXPECT_NEAR(fx->bubbles[i].Get()->transform().LocalPosition().x, layout[i].x, 1e-5)
        << "no flight of the first run goes on";
  At(2.7);
  EXPECT_NEAR(PosOf(0).x, 4.0f, 1e-3);
}

}  // namespace
}  // namespace game
