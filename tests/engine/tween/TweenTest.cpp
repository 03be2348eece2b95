/*
 * Drives tweens frame by frame through the simulated world and checks object placement, accessor
 * values and callback counts. A factory call such as Tween::MoveX returns a builder; options are
 * chained on it, and it converts to a TweenHandle for a later Kill, Complete or Pause. Expected
 * frame numbers rest on 60 frames per second, so 0.5 s is 30 frames, and several tests stop one
 * frame short to pin the exact frame of an event. Callbacks write into locals by reference, so
 * those locals must outlive the tweens that use them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {

// Tallies of how often the callbacks of one tween ran; a fresh one starts at zero.
struct Counts {
  int start = 0, update = 0, step = 0, complete = 0;
};

// The lambdas keep a reference to c, so it must stay at the same address for as long as the tween
// can call back. The builder is returned, so options can still be chained or a handle taken.
Tween Counted(Tween t, Counts& c) {
  return t.OnStart([&c] { ++c.start; })
      .OnUpdate([&c] { ++c.update; })
      .OnStepComplete([&c] { ++c.step; })
      .OnComplete([&c] { ++c.complete; });
}

struct Family {
  const char* name;
  Ease in, out, inOut;
};

const Family FAMILIES[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    {"Linear", Ease::Linear, Ease::Linear, Ease::Linear},
};

// Worked ends for a move from 0 to 2: three yoyo loops go 2, 0, 2 and end on 2, while two end on
// 0; three incremental loops add 2 apiece and end on 6.
struct LoopCase {
  int loops;
  LoopType type;
  float expectedEnd;  // x after moving 0 -> 2
};

// Restart ends on the end value; an even yoyo comes back; incremental keeps adding the change.
const LoopCase LOOP_CASES[] = {
    {1, LoopType::Restart, 2}, {3, LoopType::Restart, 2},     {2, LoopType::Yoyo, 0},
    {3, LoopType::Yoyo, 2},    {3, LoopType::Incremental, 6},
};

}  // namespace

TEST_F(TweenTest, EveryEaseReachesItsEndAndCountsLoopsPerLoopType) {
  struct Run {
    std::string label;
    GameObject* o;
    LoopCase lc;
    Ease ease;
    Counts counts;
    float midX = 0;
  };
  std::vector<Run> runs;
  // 11 families x 3 eases x 5 loop cases = 165 runs. The Linear row names one ease three times, so
  // its cases simply repeat.
  runs.reserve(std::size(FAMILIES) * 3 * std::size(LOOP_CASES));
  for (const Family& f : FAMILIES)
    for (Ease e : {f.in, f.out, f.inOut})
      for (const LoopCase& lc : LOOP_CASES)
        runs.push_back({std::string(EaseName(e)) + " x" + std::to_string(lc.loops) + " type " +
                            std::to_string(static_cast<int>(lc.type)),
                        GameObject::Create(), lc, e, {}});
  // Tweens are made in a second pass, once the vector has stopped growing: their callbacks refer
  // to r.counts inside its elements, and a reallocation would leave those references dangling.
  for (Run& r : runs) Counted(Tween::MoveX(r.o, 2, 0.5f).SetEase(r.ease).SetLoops(r.lc.loops, r.lc.type), r.counts);

  Frames(15);  // half of the first loop
  for (Run& r : runs) r.midX = r.o->transform().Position().x;
  // 15 * 5 - 1 = 74 more frames make 89 in all, while three loops of 0.5 s need 90.
  Frames(15 * (2 * 3 - 1) - 1);  // one frame short of the longest run (3 loops)
  for (Run& r : runs) {
    SCOPED_TRACE(r.label);
    EXPECT_NEAR(r.midX, 2 * EaseValue(r.ease, 0.5f), 1e-4f);
    EXPECT_EQ(r.counts.start, 1);
    // Loops ended on frames 30 and 60, so two steps are counted; the third step and the completion
    // are both due on frame 90. Shorter runs have finished by now and are checked below.
    if (r.lc.loops == 3) {
      EXPECT_EQ(r.counts.step, 2);
      EXPECT_EQ(r.counts.complete, 0);
    }
  }
  Frames(1);
  for (Run& r : runs) {
    SCOPED_TRACE(r.label);
    EXPECT_FLOAT_EQ(r.o->transform().Position().x, r.lc.expectedEnd);
    // The last loop counts as a step as well as completing the tween, so a single-loop tween
    // reports one of both.
    EXPECT_EQ(r.counts.step, r.lc.loops);
    EXPECT_EQ(r.counts.complete, 1);
  }
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopTypesFollowTheirPathsWithinLoops) {
  GameObject* yoyo = GameObject::Create();
  GameObject* restart = GameObject::Create();
  GameObject* incremental = GameObject::Create();
  // A linear ease makes position proportional to time, so half a loop is half the way. The default
  // OutQuad would already be at three quarters by then.
  auto lin = [](Tween t) { return t.SetEase(Ease::Linear); };
  lin(Tween::MoveX(yoyo, 4, 1).SetLoops(-1, LoopType::Yoyo));
  lin(Tween::MoveX(restart, 4, 1).SetLoops(-1, LoopType::Restart));
  lin(Tween::MoveX(incremental, 4, 1).SetLoops(-1, LoopType::Incremental));
  Frames(90, 1.0 / 60);  // 1.5 loops
  EXPECT_NEAR(yoyo->transform().Position().x, 2, 1e-3f);         // half-way back
  EXPECT_NEAR(restart->transform().Position().x, 2, 1e-3f);      // half-way again
  EXPECT_NEAR(incremental->transform().Position().x, 6, 1e-3f);  // second leg from 4 to 8
  // A loop count of -1 has no end, so all three are still running.
  EXPECT_EQ(Tween::ActiveCount(), 3);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACurveReplacesIt) {
  GameObject* curved = GameObject::Create();
  Tween::MoveX(obj, 1, 1);
  // Halfway through, the curve gives 0.25, and that is the fraction of the 0 to 1 move that is
  // applied.
  Tween::MoveX(curved, 1, 1).SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f));  // half the way at most
  Frames(30);
  EXPECT_NEAR(X(), EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  EXPECT_NEAR(curved->transform().Position().x, 0.25f, 1e-4f);
  Frames(30);
  // The curve's final value decides where the tween ends: at 0.5, with no snap to the target 1.
  EXPECT_NEAR(curved->transform().Position().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, RelativeAndFrom) {
  obj->transform().SetPosition({2, 3, 0});
  GameObject* from = GameObject::Create();
  from->transform().SetPosition({5, 0, 0});
  GameObject* relFrom = GameObject::Create();
  relFrom->transform().SetPosition({5, 0, 0});

  // The given value is added to the start: (2, 3) + (1, -1) = (3, 2).
  Tween::Move(obj, {1, -1}, 0.5f).SetRelative();
  Tween::Move(from, {1, 1}, 0.5f).From();
  // Both options together: the offset is applied to the current x, 5 - 2 = 3, and the tween then
  // runs from 3 back to 5.
  Tween::MoveX(relFrom, -2, 0.5f).SetRelative().From();
  // From puts the target at the given value at once.
  EXPECT_EQ(from->transform().Position(), (Vec3{1, 1, 0}));
  // Checked before any frame has run, so the jump to the From value has to happen while the tween
  // is being set up, not on its first update.
  EXPECT_EQ(relFrom->transform().Position(), (Vec3{3, 0, 0}));
  Frames(30);
  EXPECT_EQ(obj->transform().Position(), (Vec3{3, 2, 0}));
  EXPECT_EQ(from->transform().Position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(relFrom->transform().Position(), (Vec3{5, 0, 0}));
}

TEST_F(TweenTest, PerAxisMovesLeaveTheOtherAxesToOthers) {
  obj->transform().SetPosition({0, 0, 7});
  Tween::MoveX(obj, 2, 0.5f);
  Tween::MoveY(obj, -3, 0.25f);
  Frames(30);
  // MoveY ends after 15 frames and MoveX writes for 15 more. If MoveX wrote back a whole position
  // remembered from its start, y would return to 0 and the -3 would be lost.
  EXPECT_EQ(obj->transform().Position(), (Vec3{2, -3, 7}));
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadAfterIt) {
  Counts c;
  Counted(Tween::MoveX(obj, 1, 0.5f).SetDelay(0.2f).SetEase(Ease::Linear), c);
  Frames(6);
  obj->transform().SetPosition({-1, 0, 0});  // moved during the delay: the tween starts from here
  // 6 + 5 = 11 frames, one short of the 12 that make up the 0.2 s delay.
  Frames(5);
  EXPECT_EQ(c.start, 0);
  EXPECT_FLOAT_EQ(X(), -1);
  Frames(1);  // 0.2 s
  EXPECT_EQ(c.start, 1);
  Frames(15);
  // Halfway from -1 to 1 is 0. Had the start been read when the tween was made, at x = 0, this
  // would be 0.5.
  EXPECT_NEAR(X(), 0, 1e-4f);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_EQ(c.complete, 1);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
  obj->transform().SetPosition({1, 0, 0});
  Counts c;
  // With SetSpeedBased the last argument is a speed, not a duration: 3 / 6 = 0.5 s, or 30 frames.
  // Measuring from the origin instead of the current x = 1 would give 4 / 6 s, or 40 frames.
  Counted(Tween::MoveX(obj, 4, 6).SetSpeedBased(), c);  // 3 units at 6 units/s
  Frames(29);
  EXPECT_EQ(c.complete, 0);
  Frames(1);
  EXPECT_EQ(c.complete, 1);
  EXPECT_FLOAT_EQ(X(), 4);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesRunOn) {
  GameObject* real = GameObject::Create();
  Tween::MoveX(obj, 1, 0.5f);
  Tween::MoveX(real, 1, 0.5f).SetUnscaledTime();
  Frames(6);
  float frozenAt = X();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(X(), frozenAt);
  EXPECT_FLOAT_EQ(real->transform().Position().x, 1);
  Time::SetTimeScale(1);
  // 6 frames before the freeze and 24 after it make the 30 that the scaled tween needs; the 30
  // frozen ones add nothing to its clock.
  Frames(24);
  EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(TweenTest, KillByHandleWithAndWithoutComplete) {
  GameObject* b = GameObject::Create();
  Counts ca, cb;
  TweenHandle a = Counted(Tween::MoveX(obj, 1, 1), ca);
  TweenHandle h = Counted(Tween::MoveX(b, 1, 1).SetDelay(5), cb);
  Frames(10);
  float at = X();
  EXPECT_TRUE(Tween::Kill(a));
  EXPECT_FALSE(Tween::IsActive(a));
  // Kill reports whether it ended a live tween, so a second call with the same handle returns
  // false and does no harm.
  EXPECT_FALSE(Tween::Kill(a));
  // The 5 s delay is 300 frames and just 10 have run, so OnStart has not been called yet; Complete
  // has to run it before OnComplete.
  EXPECT_TRUE(Tween::Complete(h));  // still in its delay: starts, jumps to the end, completes
  EXPECT_FLOAT_EQ(b->transform().Position().x, 1);
  EXPECT_EQ(cb.start, 1);
  EXPECT_EQ(cb.complete, 1);
  Frames(10);
  // A plain Kill leaves the object where it was and does not call OnComplete.
  EXPECT_FLOAT_EQ(X(), at);
  EXPECT_EQ(ca.complete, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Counts c;
  TweenHandle h = Counted(Tween::MoveX(obj, 2, 1).SetLoops(-1, LoopType::Yoyo), c);
  // 90 frames are 1.5 loops of 1 s. The second yoyo loop runs from 2 back to 0, so completing now
  // lands on 0, not on 2.
  Frames(90);  // in the second (backward) loop
  Tween::Complete(h);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(c.complete, 1);
}

TEST_F(TweenTest, KillTargetEndsOnlyThatTargetsTweens) {
  GameObject* other = GameObject::Create();
  Counts c1, c2, c3;
  Counted(Tween::MoveX(obj, 1, 1), c1);
  Counted(Tween::Scale(obj, 2, 1), c2);
  TweenHandle keep = Counted(Tween::MoveX(other, 1, 1), c3);
  Frames(5);
  // With true, the target's tweens jump to their end values and call OnComplete before they go.
  // The result is the number of tweens ended, here the move and the scale.
  EXPECT_EQ(Tween::KillTarget(obj, true), 2);
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_FLOAT_EQ(obj->transform().LocalScale().x, 2);
  EXPECT_EQ(c1.complete + c2.complete, 2);
  // Without the flag the tween is dropped where it stands, which is why its complete count stays
  // 0.
  EXPECT_EQ(Tween::KillTarget(other), 1);
  EXPECT_FALSE(Tween::IsActive(keep));
  EXPECT_EQ(c3.complete, 0);
  EXPECT_EQ(Tween::KillTarget(obj), 0);
}

// A component with a plain float, tweened through accessors; it goes when its object is destroyed.
struct Faded : Component {
  float alpha = 1;
};

TEST_F(TweenTest, DestroyedTargetsStopWithoutCallingBack) {
  auto* faded = obj->AddComponent<Faded>();
  GameObject* owner = GameObject::Create("owner");
  Counts move, fade, call;
  TweenHandle m = Counted(Tween::MoveX(obj, 1, 1), move);
  // Both accessors capture the raw component pointer, so they must not be called once the
  // component is gone. Passing it as the target is what lets the tween notice that.
  TweenHandle f = Counted(Tween::To(faded, [faded] { return faded->alpha; }, [faded](float a) { faded->alpha = a; },
                                    0.0f, 1.0f),
                          fade);
  // A delayed call moves no object, so SetTarget ties it to owner. It would be due on frame 30,
  // well after owner is destroyed on frame 11.
  TweenHandle d = Counted(Tween::DelayedCall(0.5f, [] {}).SetTarget(owner), call);
  Frames(10);
  GameObject::Destroy(obj);
  GameObject::Destroy(owner);
  Frames(1);  // destroyed at the end of this frame
  // Taken after the frame in which the objects go, because the move may still update during that
  // frame; from here on the count must stand still.
  int updates = move.update;
  Frames(60);
  EXPECT_EQ(move.update, updates);
  EXPECT_EQ(move.complete + fade.complete + call.complete, 0);
  EXPECT_FALSE(Tween::IsActive(m));
  EXPECT_FALSE(Tween::IsActive(f));
  EXPECT_FALSE(Tween::IsActive(d));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationsBeyondAFullTurnAreNeverWrapped) {
  struct Case {
    float by;
  };
  // 500 degrees is more than one turn, at about 8.3 per frame; -7200 is 20 turns backwards, at 120
  // per frame. Wrapping the angle into one turn would make z jump against the direction of travel
  // and fail the comparison with the previous frame.
  for (Case c : {Case{500}, Case{-7200}}) {
    SCOPED_TRACE(c.by);
    GameObject* o = GameObject::Create();
    Tween::RotateBy(o, c.by, 1).SetEase(Ease::Linear);
    float previous = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      float z = o->transform().LocalRotation();
      EXPECT_TRUE(c.by > 0 ? z > previous : z < previous) << "frame " << i << ": " << z;
      previous = z;
    }
    EXPECT_FLOAT_EQ(o->transform().LocalRotation(), c.by);
  }
}

TEST_F(TweenTest, WorldRotateTurnsStraightToTheAngleUnderARotatedParent) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetLocalRotation(30);
  GameObject* child = GameObject::Create("child", parent);
  Tween::Rotate(child, 270, 1).SetEase(Ease::Linear);
  Frames(30);
  // From the world angle 30 straight up to 270 (not the short way down): half-way is 150.
  EXPECT_NEAR(child->transform().LocalRotation() + 30, 150, 1e-3f);
  Frames(30);
  // The local angle is the world angle less the parent's: 270 - 30 = 240.
  EXPECT_FLOAT_EQ(child->transform().LocalRotation(), 240);
}

TEST_F(TweenTest, ShakesAndPunchesMoveAndReturnExactlyToTheStart) {
  obj->transform().SetPosition({1, 2, 0});
  obj->transform().SetLocalRotation(10);
  GameObject* scaled = GameObject::Create();
  GameObject* punched = GameObject::Create();
  Tween::ShakePosition(obj, 0.5f, 0.3f);
  Tween::ShakeRotation(obj, 0.5f, 20);
  Tween::ShakeScale(scaled, 0.5f, Vec3{0.5f, 0.5f, 0});
  Tween::PunchPosition(punched, {1, 0, 0}, 0.5f, 4, 0.5f).SetEase(Ease::Linear);
  float maxOffset = 0, maxRotation = 0, maxPunch = 0, minPunch = 0;
  // Stops one frame before the 0.5 s are over, because the last frame is checked separately for an
  // exact return. Extremes are collected over the frames, as a single frame may happen to show a
  // small offset.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    maxOffset = std::max(maxOffset, Vec3::Distance(obj->transform().Position(), {1, 2, 0}));
    maxRotation = std::max(maxRotation, std::fabs(obj->transform().LocalRotation() - 10));
    maxPunch = std::max(maxPunch, punched->transform().Position().x);
    minPunch = std::min(minPunch, punched->transform().Position().x);
  }
  EXPECT_GT(maxOffset, 0.05f);
  // The bound is the diagonal of 0.3 on x and 0.3 on y, about 0.424; z is not shaken.
  EXPECT_LE(maxOffset, 0.3f * std::sqrt(2.0f));
  EXPECT_GT(maxRotation, 2.0f);
  EXPECT_GT(maxPunch, 0.6f);
  EXPECT_LT(minPunch, 0);
  EXPECT_GT(minPunch, -0.5f);  // swings back by at most the elasticity
  Frames(1);
  EXPECT_EQ(obj->transform().Position(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(obj->transform().LocalRotation(), 10);
  EXPECT_EQ(scaled->transform().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(punched->transform().Position(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheTarget) {
  // Height 1, two hops, 1 s, so a hop takes 30 frames. Its top is at frame 15, a quarter of the
  // way, where x = 4 * 0.25 = 1.
  Tween::Jump(obj, {4, 0, 0}, 1, 2, 1).SetEase(Ease::Linear);
  Frames(15);  // top of the first hop
  EXPECT_NEAR(obj->transform().Position().x, 1, 1e-3f);
  EXPECT_NEAR(obj->transform().Position().y, 1, 1e-3f);
  Frames(15);  // between the hops
  EXPECT_NEAR(obj->transform().Position().y, 0, 1e-3f);
  Frames(30);
  EXPECT_EQ(obj->transform().Position(), (Vec3{4, 0, 0}));
}

TEST_F(TweenTest, PathTweenVisitsEveryPointAndEndsOnTheLast) {
  std::vector<Vec3> points{{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  Tween::Path(obj, points, 1, PathType::CatmullRom, 20).SetEase(Ease::Linear);
  std::vector<float> closest(points.size(), 1e9f);
  for (int i = 0; i < 240; ++i) {
    // Finer steps than Frames uses. The straight lines between the points alone measure 2.83, so
    // 60 steps would lie about 0.047 apart and could straddle a point by more than the 0.02
    // allowed; 240 steps cut that gap to a quarter.
    World::Frame(1.0 / 240);
    for (size_t p = 0; p < points.size(); ++p)
      closest[p] = std::min(closest[p], Vec3::Distance(obj->transform().Position(), points[p]));
  }
  for (size_t p = 0; p < points.size(); ++p) EXPECT_LT(closest[p], 0.02f) << "point " << p;
  EXPECT_EQ(obj->transform().Position(), points.back());
}

TEST_F(TweenTest, AccessorTweensForEveryValueType) {
  Vec2 v2{};
  Vec3 v3{};
  Color color{1, 0, 0, 1};
  Color faded{0.2f, 0.4f, 0.6f, 1};
  std::vector<float> values;
  // A null target is accepted here, unlike in Tween::Move: the accessors do all the reading and
  // writing. They refer to locals of this test, and the tweens end within the 30 frames below.
  Tween::To(nullptr, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -2}, 0.5f);
  Tween::To(nullptr, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1, 2, 3}, 0.5f);
  Tween::To(nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color{0, 0, 1, 0.5f}, 0.5f);
  // Fade changes alpha alone, so the colour's other three channels must come out as they went in.
  Tween::Fade(nullptr, [&] { return faded; }, [&](Color c) { faded = c; }, 0.0f, 0.5f);
  Tween::Value(10, 20, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_EQ(v2, (Vec2{2, -2}));
  EXPECT_EQ(v3, (Vec3{1, 2, 3}));
  EXPECT_EQ(color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0}));
  // The setter runs once per frame and is not called with the start value: the first entry is
  // already one step in, 10 + 10 / 30, and the thirtieth is exactly 20.
  ASSERT_EQ(values.size(), 30u);
  EXPECT_NEAR(values.front(), 10 + 10.0f / 30, 1e-4f);
  EXPECT_FLOAT_EQ(values.back(), 20);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelayUnlessKilled) {
  int fired = 0, killed = 0;
  Tween::DelayedCall(0.5f, [&] { ++fired; });
  TweenHandle k = Tween::DelayedCall(0.5f, [&] { ++killed; });
  Tween::DelayedCall(0, [&] { ++fired; });
  Frames(1);
  EXPECT_EQ(fired, 1);
  Tween::Kill(k);
  // 1 + 28 = 29 frames, so the 0.5 s call is due on the next one.
  Frames(28);
  EXPECT_EQ(fired, 1);
  Frames(1);
  EXPECT_EQ(fired, 2);
  Frames(30);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(killed, 0);
}

TEST_F(TweenTest, PauseHoldsTheClockAndPlayResumesIt) {
  TweenHandle h = Tween::MoveX(obj, 1, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_TRUE(Tween::Pause(h));
  EXPECT_TRUE(Tween::IsPaused(h));
  // Twice the time the tween still needs, so it would have finished if its clock ran on.
  Frames(30);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_TRUE(Tween::IsActive(h));
  Tween::Play(h);
  Frames(15);
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_FALSE(Tween::IsActive(h));
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
  GameObject* b = GameObject::Create();
  TweenHandle victim = Tween::MoveX(b, 5, 10);
  // Starts at -1 and is set to 0 by the OnComplete below, so a 0 after frame 30 shows that the
  // callback ran and that the new tween has not been updated yet. Starting at 0 could not tell
  // these apart from a callback that was missed.
  int chainedUpdates = -1;
  TweenHandle chained;
  Tween::MoveX(obj, 1, 0.5f).OnComplete([&] {
    Tween::Kill(victim);
    chained = Tween::MoveX(obj, 3, 0.5f).OnUpdate([&] { ++chainedUpdates; });
    chainedUpdates = 0;
  });
  TweenHandle self;
  // The lambda captures self by reference because the handle exists only after the chain is built.
  // The first update comes with the next frame, when self has been assigned.
  self = Tween::MoveY(obj, 1, 1).OnUpdate([&] { Tween::Kill(self); });
  Frames(30);
  EXPECT_FALSE(Tween::IsActive(victim));
  EXPECT_FALSE(Tween::IsActive(self));
  EXPECT_TRUE(Tween::IsActive(chained));
  EXPECT_EQ(chainedUpdates, 0);  // made during the update pass: first update on the next one
  Frames(30);
  EXPECT_EQ(chainedUpdates, 30);
  EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheTweenCarriesOn) {
  LogCapture capture;
  int completes = 0;
  Tween::MoveX(obj, 1, 0.1f)
      .OnUpdate([] { throw std::runtime_error("boom"); })
      .OnComplete([&] { ++completes; });
  Frames(6);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(X(), 1);
  // 0.1 s is 6 frames, and the callback throws on all of them, the last included, yet OnComplete
  // still runs.
  EXPECT_EQ(capture.Count("boom", LogLevel::Error), 6);
}

TEST_F(TweenTest, MissingTargetIsRefusedWithOneLogLine) {
  LogCapture capture;
  // The refused builder still accepts chained calls; they have no effect and add no second
  // warning.
  Tween t = Tween::Move(nullptr, {1, 1}, 1).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(t.Handle());
  EXPECT_FALSE(Tween::IsActive(t));
  EXPECT_EQ(capture.Count("Move: no live target", LogLevel::Warning), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, WorldResetEndsTweensAndTheHookComesBack) {
  int completes = 0;
  TweenHandle old = Tween::Value(0, 1, 1, nullptr).OnComplete([&] { ++completes; });
  EXPECT_TRUE(TweenManager::IsInstalled());
  // The reset drops the running tween without calling OnComplete and removes the manager's hook.
  // The tweens in this test have no target object, so the second half does not depend on obj from
  // before the reset.
  World::Reset();
  EXPECT_FALSE(TweenManager::IsInstalled());
  EXPECT_FALSE(Tween::IsActive(old));
  EXPECT_EQ(Tween::ActiveCount(), 0);
  float value = 0;
  // Nothing installs the hook explicitly: making a tween has to bring it back, and the value
  // reaching 1 shows that updates run again.
  Tween::Value(0, 1, 0.5f, [&](float v) { value = v; });
  Frames(30);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  TweenHandle first = Tween::MoveX(obj, 1, 1);
  Tween::Kill(first);
  TweenHandle second = Tween::MoveX(obj, 2, 1);
  // The test means something only if the slot was reused. With equal indices, the stale handle has
  // to be told apart by something other than its index.
  ASSERT_EQ(first.index, second.index);
  EXPECT_FALSE(Tween::IsActive(first));
  EXPECT_FALSE(Tween::Kill(first));
  EXPECT_TRUE(Tween::IsActive(second));
}
