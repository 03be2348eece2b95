// Plain placement tweens (no update callback, no curve) take a lean per-frame path inside a loop;
// a tween with an OnUpdate callback always takes the full one. Both must behave the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

namespace {

struct Placement {
  Vec3 position;
  Vec3 localPosition;
  float rotation;
  float localRotation;
  Vec3 scale;
};

Placement Read(const GameObject* o) {
  const Transform& t = o->transform();
  return {t.Position(), t.LocalPosition(), t.Rotation(), t.LocalRotation(), t.LocalScale()};
}

void ExpectSame(const Placement& a, const Placement& b, const std::string& where) {
  EXPECT_EQ(a.position.x, b.position.x) << where;
  EXPECT_EQ(a.position.y, b.position.y) << where;
  EXPECT_EQ(a.position.z, b.position.z) << where;
  EXPECT_EQ(a.localPosition.x, b.localPosition.x) << where;
  EXPECT_EQ(a.localPosition.y, b.localPosition.y) << where;
  EXPECT_EQ(a.rotation, b.rotation) << where;
  EXPECT_EQ(a.localRotation, b.localRotation) << where;
  EXPECT_EQ(a.scale.x, b.scale.x) << where;
  EXPECT_EQ(a.scale.y, b.scale.y) << where;
}

struct KindCase {
  const char* name;
  std::function<Tween(GameObject*)> make;
};

const KindCase KINDS[] = {
    {"Move", [](GameObject* o) { return Tween::Move(o, {3, -2, 1}, 0.4f); }},
    {"MoveY", [](GameObject* o) { return Tween::MoveY(o, 5, 0.35f); }},
    {"MoveLocalX", [](GameObject* o) { return Tween::MoveLocalX(o, -4, 0.3f); }},
    {"Scale", [](GameObject* o) { return Tween::Scale(o, {2, 0.5f, 1}, 0.45f); }},
    {"Rotate", [](GameObject* o) { return Tween::Rotate(o, 200, 0.5f); }},
    {"RotateLocal", [](GameObject* o) { return Tween::RotateLocal(o, -90, 0.25f); }},
};

struct LoopCase {
  int loops;
  LoopType type;
};

const LoopCase LOOPS[] = {{-1, LoopType::Restart}, {-1, LoopType::Yoyo}, {-1, LoopType::Incremental}, {3, LoopType::Yoyo}};

const Ease EASES[] = {Ease::OutQuad, Ease::Linear, Ease::InOutBack};

TEST_F(TweenTest, LeanAndFullUpdatesLandOnTheSameValues) {
  // Under a moved, rotated and scaled parent, so world placement goes through the parent chain.
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({1, 2, 0});
  parent->transform().SetLocalRotation(30);
  parent->transform().SetLocalScale({2, 2, 1});
  struct Pair {
    std::string name;
    GameObject* lean;
    GameObject* full;
  };
  std::vector<Pair> pairs;
  int updates = 0;
  for (const KindCase& k : KINDS)
    for (const LoopCase& l : LOOPS)
      for (Ease e : EASES) {
        Pair p{std::string(k.name) + " loops " + std::to_string(l.loops) + " type " +
                   std::to_string(static_cast<int>(l.type)) + " ease " + std::string(EaseName(e)),
               GameObject::Create("lean", parent), GameObject::Create("full", parent)};
        k.make(p.lean).SetEase(e).SetLoops(l.loops, l.type);
        k.make(p.full).SetEase(e).SetLoops(l.loops, l.type).OnUpdate([&updates] { ++updates; });
        pairs.push_back(p);
      }
  // Over several loop boundaries (and past the end of the finite ones).
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    for (const Pair& p : pairs) ExpectSame(Read(p.lean), Read(p.full), p.name + " frame " + std::to_string(frame));
  }
  EXPECT_GT(updates, 0);
}

TEST_F(TweenTest, ChangesMidLoopReachATweenOnTheLeanPath) {
  GameObject* a = GameObject::Create("a");
  TweenHandle h = Tween::MoveX(a, 4, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  Frames(30);
  EXPECT_NEAR(a->transform().Position().x, 2, 1e-3f);

  Tween tween(h);
  // Unscaled time from here on: a frozen scaled clock no longer holds it.
  tween.SetUnscaledTime();
  Time::SetTimeScale(0);
  Frames(6);
  EXPECT_NEAR(a->transform().Position().x, 2.4f, 1e-3f);
  Time::SetTimeScale(1);

  // A new ease applies from the next update, on the same clock.
  tween.SetEase(Ease::InQuad);
  Frames(6);  // 42 frames: 0.7 of the loop
  EXPECT_NEAR(a->transform().Position().x, 4 * 0.7f * 0.7f, 1e-3f);

  // An update callback set mid-loop is called.
  int calls = 0;
  tween.OnUpdate([&calls] { ++calls; });
  Frames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, ALeanTweenStopsSilentlyWhenItsTargetGoes) {
  struct Mover : Component {};
  GameObject* moved = GameObject::Create("moved");
  GameObject* carrier = GameObject::Create("carrier");
  auto* mover = carrier->AddComponent<Mover>();
  int completes = 0;
  TweenHandle byObject = Tween::MoveX(moved, 1, 1).OnComplete([&completes] { ++completes; });
  TweenHandle byComponent = Tween::MoveX(mover, 1, 1).OnComplete([&completes] { ++completes; });
  Frames(10);
  float carrierX = carrier->transform().Position().x;
  EXPECT_GT(carrierX, 0);
  GameObject::Destroy(moved);
  GameObject::Destroy(mover);  // the object stays; only the component goes
  Frames(1);                   // both go at the end of this frame
  carrierX = carrier->transform().Position().x;
  Frames(60);
  EXPECT_FALSE(Tween::IsActive(byObject));
  EXPECT_FALSE(Tween::IsActive(byComponent));
  EXPECT_EQ(carrier->transform().Position().x, carrierX);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingOneLeanTweenKeepsTheOthersRunning) {
  // Killing compacts the update list; the tweens after the gap must carry on where they were.
  std::vector<GameObject*> objects;
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 20; ++i) {
    objects.push_back(GameObject::Create("o"));
    handles.push_back(Tween::MoveX(objects.back(), 1, 1).SetEase(Ease::Linear));
  }
  Frames(15);
  for (int i = 0; i < 20; i += 3) Tween::Kill(handles[static_cast<size_t>(i)]);
  Frames(15);  // 30 frames for the survivors
  for (int i = 0; i < 20; ++i) {
    float x = objects[static_cast<size_t>(i)]->transform().Position().x;
    if (i % 3 == 0)
      EXPECT_NEAR(x, 0.25f, 1e-4f) << i;
    else
      EXPECT_NEAR(x, 0.5f, 1e-4f) << i;
  }
  Frames(30);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_FLOAT_EQ(objects[1]->transform().Position().x, 1);
}

}  // namespace
