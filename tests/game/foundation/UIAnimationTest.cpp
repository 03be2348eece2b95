// The idle animation behaviours: when each acts, how long it takes, and what enabling and disabling do.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/DelayAnim.h"
#include "game/foundation/LeanBlink.h"
#include "game/foundation/LeanDotLoading.h"
#include "game/foundation/LeanMove.h"
#include "game/foundation/LeanRotator.h"
#include "game/foundation/LeanShake.h"
#include "game/foundation/LeanShrink.h"
#include "game/foundation/RotateObj.h"
#include "game/foundation/UILightRepeat.h"
#include "game/foundation/UIMove.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Shared base for the behaviour tests. Seconds rounds to whole frames, so 0.85 s is 51 frames;
// expected values therefore carry tolerances of a frame or two.
class UIAnimationTest : public WorldTest {
 protected:
  // Seconds of frames of 1/60 s.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // An inactive object, so that a behaviour added to it is set up before it acts.
  eng::GameObject* Off(const char* name, eng::GameObject* parent = nullptr) {
    auto* o = eng::GameObject::Create(name, parent);
    // Switched off while it has no components yet, so nothing is enabled until the test calls
    // SetActive(true) with every field filled in.
    o->SetActive(false);
    return o;
  }
};

// --- loading dots

class DotLoadingTest : public UIAnimationTest {
 protected:
  void SetUp() override {
    UIAnimationTest::SetUp();
    holder = Off("Dots");
    dots = holder->AddComponent<LeanDotLoading>();
    // The dots themselves are active when created, so the "000" seen right after showing the
    // holder means the behaviour hid them.
    for (int i = 0; i < 3; ++i) dots->dotList.emplace_back(eng::GameObject::Create("dot", holder));
  }
  // Which dots are showing, as a string of 0 and 1.
  std::string Shown() const {
    std::string s;
    // ActiveSelf reads the dot's own flag, whatever the holder's state. Every entry must still
    // exist, which is why the destroyed-dot test does not use this helper.
    for (const auto& d : dots->dotList) s += d.Get()->ActiveSelf() ? '1' : '0';
    return s;
  }
  eng::GameObject* holder = nullptr;
  LeanDotLoading* dots = nullptr;
};

TEST_F(DotLoadingTest, OneDotAtATimeInListOrderThenAgain) {
  holder->SetActive(true);
  EXPECT_EQ(Shown(), "000");
  // The waits add up to 0.5, 1.5, 2.5, 3.5, 4.5 and 8.5 s, midway between switches. The dot index
  // is the whole seconds modulo 3: at 8.5 s, 8 mod 3 = 2, the last dot.
  const std::vector<std::pair<double, std::string>> samples = {
      {0.5, "100"}, {1.0, "010"}, {1.0, "001"}, {1.0, "100"}, {1.0, "010"}, {4.0, "001"}};
  for (const auto& [wait, expected] : samples) {
    Seconds(wait);
    EXPECT_EQ(Shown(), expected) << "at " << eng::Time::TimeSinceStart();
  }
}

TEST_F(DotLoadingTest, ShowingItAgainRunsOneCycleNotTwo) {
  holder->SetActive(true);
  Seconds(1.5);
  EXPECT_EQ(Shown(), "010");
  // Hidden and shown again several times, as the loader's overlay is at every scene change.
  for (int i = 0; i < 3; ++i) {
    holder->SetActive(false);
    Frames(2);
    holder->SetActive(true);
  }
  Seconds(0.5);
  EXPECT_EQ(Shown(), "100") << "a fresh cycle from the last showing";
  // Sampled between the switching times (a restart leaves one frame without a dot).
  Seconds(0.25);
  // Samples run from 1.25 s to 6.75 s after the last showing, close to two full cycles. A cycle
  // surviving from an earlier showing would sooner or later light a second dot.
  for (int i = 0; i < 12; ++i) {
    Seconds(0.5);
    const std::string shown = Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '1'), 1) << shown;
  }
  holder->SetActive(false);
  EXPECT_EQ(eng::Tween::ActiveCount(), 0) << "hiding stops the cycle";
}

TEST_F(DotLoadingTest, AnEmptyListSchedulesNothingAndADestroyedDotIsSkipped) {
  auto* empty = Off("Empty")->AddComponent<LeanDotLoading>();
  empty->gameObject().SetActive(true);
  // The three-dot holder is still inactive here, so any tween counted would belong to the empty
  // list.
  EXPECT_EQ(eng::Tween::ActiveCount(), 0);
  holder->SetActive(true);
  // Destroyed before its turn. Seeing dot 0 lit at 3.5 s shows that the cycle got past the dead
  // entry and started over.
  eng::GameObject::Destroy(dots->dotList[1].Get());
  Seconds(3.5);
  EXPECT_EQ(dots->dotList[0].Get()->ActiveSelf(), true);
  EXPECT_EQ(dots->dotList[1].Get(), nullptr);
}

// --- tweened behaviours

TEST_F(UIAnimationTest, ShrinkPulsesAfterItsDelayAndSnapsBackWhenDisabled) {
  eng::GameObject* o = Off("Pulse");
  auto* pulse = o->AddComponent<LeanShrink>();
  pulse->shrinkObject = o;
  pulse->startscale = {1, 1, 1};
  pulse->endscale = {2, 2, 1};
  pulse->time = 1;
  pulse->pingpong = true;
  pulse->delayTime = 0.5f;
  // Scale 3 is neither the start nor the end scale, so an untouched object can be told from one
  // already set to the start of its pulse.
  o->transform().SetLocalScale({3, 3, 1});
  o->SetActive(true);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 3) << "nothing before the delay";
  // Now at 1.25 s, which is 0.75 s into the one-second growth from 1 to 2.
  Seconds(0.85);
  const float mid = o->transform().LocalScale().x;
  EXPECT_GT(mid, 1.1f);
  EXPECT_LT(mid, 2.0f);
  pulse->SetEnabled(false);
  // Disabling goes to startscale, not to the 3 the object had before the pulse.
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 1) << "the pulse's tween is gone";
}

// Clockwise means a falling angle. Stopped at 45 degrees, for example, a counterclockwise turn
// enabled again must end at 135, because each enabling adds the full amount to the current angle.
TEST_F(UIAnimationTest, RotatorEnabledTwiceKeepsOnlyTheSecondTurn) {
  struct Case {
    bool clockwise;
    float sign;
  };
  for (Case c : {Case{true, -1}, Case{false, 1}}) {
    eng::GameObject* o = Off("Rotator");
    auto* turn = o->AddComponent<LeanRotator>();
    turn->rotateObject = o;
    turn->amount = 90;
    turn->time = 1;
    turn->repeatTimes = 1;
    turn->isClockwise = c.clockwise;
    o->SetActive(true);
    Seconds(0.5);
    const float halfway = o->transform().LocalRotation();
    EXPECT_GT(halfway * c.sign, 10);
    turn->SetEnabled(false);
    // No frame passes between the two calls, so disabling has to remove the old tween at once;
    // otherwise two turns would drive the same object.
    turn->SetEnabled(true);
    Seconds(1.2);
    EXPECT_NEAR(o->transform().LocalRotation(), halfway + 90 * c.sign, 1e-3) << "turned on from where it was";
    EXPECT_FALSE(eng::Tween::KillTarget(o)) << "no tween of the first enabling is left";
    eng::GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(UIAnimationTest, ShakeRocksBetweenMinusAndPlusItsAngle) {
  eng::GameObject* o = Off("Rock");
  auto* rock = o->AddComponent<LeanShake>();
  rock->angles = 5;
  rock->stepTime = 0.5f;
  o->SetActive(true);
  Seconds(0.25);
  EXPECT_LT(o->transform().LocalRotation(), -2) << "first toward -angles";
  float lo = 0, hi = 0;
  // 240 frames are 4 s, or eight step times, enough to reach both ends. Frames seldom land exactly
  // on an extreme, hence the 0.1 tolerance.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    lo = std::min(lo, o->transform().LocalRotation());
    hi = std::max(hi, o->transform().LocalRotation());
  }
  EXPECT_NEAR(lo, -5, 0.1f);
  EXPECT_NEAR(hi, 5, 0.1f);
}

TEST_F(UIAnimationTest, BlinkFadesItsObjectAfterTheDelay) {
  eng::GameObject* o = Off("Blink");
  auto* image = eng::RectTransform::Create("Star", o)->gameObject().AddComponent<eng::Image>();
  auto* blink = o->AddComponent<LeanBlink>();
  blink->blinkObject = &image->gameObject();
  blink->lowAlpha = 0.2f;
  blink->time = 0.5f;
  blink->pingpong = true;
  blink->delayTime = 1;
  o->SetActive(true);
  Seconds(0.9);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  // At 1.55 s, just past the low point at 1.5 s (1 s delay plus 0.5 s fade). The next sample, at
  // 2.05 s, is near full alpha again.
  Seconds(0.65);
  EXPECT_NEAR(image->color.a, 0.2f, 0.05f);
  Seconds(0.5);
  EXPECT_GT(image->color.a, 0.6f) << "and back";
}

TEST_F(UIAnimationTest, MoveDriftsAWorldObjectOrAUIElementToItsEnd) {
  eng::GameObject* o = Off("Drift");
  o->transform().SetLocalPosition({1, 1, 0});
  auto* move = o->AddComponent<LeanMove>();
  move->moveObject = o;
  move->end = {1, 4, 0};
  move->time = 1;
  move->pingpong = true;
  move->easeType = eng::Ease::Linear;
  o->SetActive(true);
  auto* rt = eng::RectTransform::Create("Element", nullptr);
  // Switched off by hand, as Off does for plain objects, so the move starts with its fields set.
  rt->gameObject().SetActive(false);
  rt->anchoredPosition = {10, 20};
  auto* moveUI = rt->gameObject().AddComponent<LeanMove>();
  moveUI->moveObject = &rt->gameObject();
  moveUI->end = {10, 80, 0};
  moveUI->time = 1;
  moveUI->repeatTimes = 1;
  rt->gameObject().SetActive(true);
  // The extra frame puts the samples just past 0.5, 1 and 2 s. The world object covers 3 units a
  // second, 0.05 a frame, which the tolerances allow for.
  Seconds(0.5 + 1.0 / 60);
  EXPECT_NEAR(o->transform().LocalPosition().y, 2.5f, 0.12f) << "linear: halfway at half time";
  Seconds(0.5);
  EXPECT_NEAR(o->transform().LocalPosition().y, 4, 0.06f);
  EXPECT_NEAR(rt->anchoredPosition.y, 80, 0.5f);
  Seconds(1);
  EXPECT_NEAR(o->transform().LocalPosition().y, 1, 0.06f) << "ping-pong comes back";
}

// --- routine behaviours

TEST_F(UIAnimationTest, RotateObjSpinsAtItsSpeedUntilDisabled) {
  eng::GameObject* o = Off("Spin");
  o->AddComponent<RotateObj>()->speed = 90;
  o->SetActive(true);
  Seconds(1);
  // One frame turns 1.5 degrees at this speed, so 2 permits a single frame of error.
  EXPECT_NEAR(o->transform().LocalRotation(), 90, 2);
  o->GetComponent<RotateObj>()->SetEnabled(false);
  const float stopped = o->transform().LocalRotation();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o->transform().LocalRotation(), stopped);
}

TEST_F(UIAnimationTest, LightFadesHoldsFadesBackAndRisesAgainAtOnce) {
  eng::GameObject* o = Off("Light");
  auto* image = eng::RectTransform::Create("Glow", o)->gameObject().AddComponent<eng::Image>();
  image->color = eng::Color(0.2f, 0.4f, 0.6f, 1);
  auto* light = o->AddComponent<UILightRepeat>();
  light->image = image;
  light->duration = 0.5f;
  light->waitDelay = 1;
  light->fromAlpha = 0;
  light->toAlpha = 1;
  o->SetActive(true);
  // Up over 0.5 s, held until 1.5 s, down until 2 s, and straight up again.
  const std::vector<std::pair<double, float>> samples = {{0.25, 0.5f}, {0.75, 1}, {0.75, 0.47f}, {0.5, 0.57f}};
  for (const auto& [wait, alpha] : samples) {
    Seconds(wait);
    EXPECT_NEAR(image->color.a, alpha, 0.08f) << "at " << eng::Time::TimeSinceStart();
  }
  EXPECT_FLOAT_EQ(image->color.g, 0.4f) << "the colour stays";
  // The fields change with each blend, so this holds after an even number of them; at 2.25 s the
  // rise and the fall are done and a new rise is running.
  EXPECT_FLOAT_EQ(light->fromAlpha, 0) << "two blends done: the fields are back where they were";
}

TEST_F(UIAnimationTest, UIMoveSwingsOnASpringOrFallsLikeABall) {
  struct Case {
    float g, f;
    float highest, lowestAfterFiveSeconds;
  };
  // Spring: amplitude speed / sqrt(F) = 10 about the rest height 100. Ball: up to 100 + v^2 / 2G = 120, then
  // down past the rest height for good.
  for (Case c : {Case{0, 4, 110, 90}, Case{10, 0, 120, 75}}) {
    auto* rt = eng::RectTransform::Create("Bouncer", nullptr);
    rt->gameObject().SetActive(false);
    rt->anchoredPosition = {5, 100};
    auto* bounce = rt->gameObject().AddComponent<UIMove>();
    bounce->speed = 20;
    bounce->G = c.g;
    bounce->F = c.f;
    rt->gameObject().SetActive(true);
    float hi = -1e9f, lo = 1e9f;
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      hi = std::max(hi, rt->anchoredPosition.y);
      lo = std::min(lo, rt->anchoredPosition.y);
      ASSERT_FLOAT_EQ(rt->anchoredPosition.x, 5);
    }
    EXPECT_NEAR(hi, c.highest, 0.6f) << c.g << " " << c.f;
    EXPECT_NEAR(lo, c.lowestAfterFiveSeconds, 1.5f) << c.g << " " << c.f;
    eng::World::SendPause(true);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 100) << "a pause puts it back at rest";
    EXPECT_FLOAT_EQ(bounce->coppySpeed, 20);
    // Removed before the next case so that its frames and its pause reach one bouncer at a time.
    eng::GameObject::Destroy(&rt->gameObject());
    Frames(1);
  }
}

TEST_F(UIAnimationTest, DelayAnimHoldsTheSkeletonBackUpToTwoSeconds) {
  // The hold is random, so a fixed seed makes the measured length repeatable.
  eng::Random::Global().Seed(3);
  eng::GameObject* o = Off("Character");
  auto* anim = o->AddComponent<eng::SkeletonAnimation>();
  o->AddComponent<DelayAnim>();
  o->SetActive(true);
  EXPECT_FALSE(anim->Enabled());
  int framesOff = 0;
  // The 200-frame cap ends the loop if the skeleton never comes back, and the limit of 121 (two
  // seconds plus one frame) then fails the test.
  while (!anim->Enabled() && framesOff < 200) {
    Frames(1);
    ++framesOff;
  }
  EXPECT_LE(framesOff, 121);
  eng::GameObject* plain = Off("NoSkeleton");
  auto* delay = plain->AddComponent<DelayAnim>();
  plain->SetActive(true);
  // Runs past the longest possible hold, so the moment of switching on is also reached with no
  // skeleton to switch.
  Seconds(2.1);
  EXPECT_EQ(delay->ske.Get(), nullptr);
}

}  // namespace
}  // namespace game
