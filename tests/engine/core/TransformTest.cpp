/*
 * Builds small parent chains of game objects and checks the world position, rotation and scale
 * that come out of the local values, and the local values that come back from a world position.
 * Other cases re-parent objects with and without keeping the world pose, refuse a loop, and follow
 * activity through the hierarchy. The last test reads a chain, changes one value at a time and
 * compares the result with a newly built chain, because a world value kept from an earlier read
 * could be out of date.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using TransformTest = WorldTest;

TEST_F(TransformTest, WorldPoseThroughParentChain) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c", p);
  c->transform().SetLocalPosition({1, 0, -0.1f});
  // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and then moved by
  // (10, 0), which gives (10, 2). Moving first would give another point.
  ExpectNear(c->transform().Position(), {10, 2, -0.1f});
  EXPECT_NEAR(c->transform().Rotation(), 90, 1e-4f);
  ExpectNear(c->transform().LossyScale(), {2, 2, 1});
  // The way back undoes those steps in reverse: (12, 0) less (10, 0) is (2, 0), turned by -90
  // degrees it is (0, -2), and halved it is (0, -1).
  c->transform().SetPosition({12, 0, 0});
  ExpectNear(c->transform().LocalPosition(), {0, -1, 0});
  ExpectNear(p->transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepingOrNotTheWorldPose) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({5, 5, 0});
  GameObject* keep = GameObject::Create("keep");
  keep->transform().SetLocalPosition({1, 1, 0});
  keep->transform().SetParent(p, true);
  ExpectNear(keep->transform().Position(), {1, 1, 0});
  // Keeping the world pose rewrites the local one: 1 - 5 = -4 on both axes. Without it, as for
  // "move" below, the local (1, 1) stays and the world position becomes 1 + 5 = 6.
  ExpectNear(keep->transform().LocalPosition(), {-4, -4, 0});
  GameObject* move = GameObject::Create("move");
  move->transform().SetLocalPosition({1, 1, 0});
  move->transform().SetParent(p, false);
  ExpectNear(move->transform().Position(), {6, 6, 0});
  move->transform().SetParent(nullptr, true);
  ExpectNear(move->transform().Position(), {6, 6, 0});
  // Only "keep" is left, so detaching must also take "move" off the old parent's list of children.
  EXPECT_EQ(p->transform().ChildCount(), 1);
}

TEST_F(TransformTest, RefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  // b already hangs below a, so this would close a loop with no root. The refused call must leave
  // both links as they were.
  a->transform().SetParent(b);
  EXPECT_EQ(a->transform().Parent(), nullptr);
  EXPECT_EQ(b->transform().Parent(), a);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* c = GameObject::Create("c");
  // c's own flag is never set here. It goes inactive only through its parent, and so becomes
  // active again once detached.
  c->transform().SetParent(off);
  EXPECT_FALSE(c->ActiveInHierarchy());
  c->transform().SetParent(nullptr);
  EXPECT_TRUE(c->ActiveInHierarchy());
}

}  // namespace

// World values are kept between changes. After each kind of change anywhere on a three-level chain, the
// values read must be those of a chain built afresh in the changed pose, to the bit.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeOnTheChain) {
  struct Pose {
    Vec3 position[3] = {{1, 2, 0}, {0.5f, -1, 0}, {0.25f, 0.25f, -0.1f}};
    float rotation[3] = {30, -15, 10};
    // The middle's negative y scale mirrors the leaf, so signs have to come through the chain as
    // well as sizes.
    Vec3 scale[3] = {{2, 2, 1}, {1, -1, 1}, {0.5f, 0.5f, 1}};
    int parentOfLeaf = 1;  // 1: the middle object; 0: the root
  };
  auto build = [](const Pose& pose, GameObject* out[3]) {
    out[0] = GameObject::Create("root");
    out[1] = GameObject::Create("middle", out[0]);
    out[2] = GameObject::Create("leaf", out[pose.parentOfLeaf]);
    for (int i = 0; i < 3; ++i) {
      out[i]->transform().SetLocalPosition(pose.position[i]);
      out[i]->transform().SetLocalRotation(pose.rotation[i]);
      out[i]->transform().SetLocalScale(pose.scale[i]);
    }
  };
  auto expectSame = [](const Transform& kept, const Transform& fresh, const char* change) {
    SCOPED_TRACE(change);
    const Vec3 a = kept.Position(), b = fresh.Position();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(kept.Rotation(), fresh.Rotation());
    const Vec3 s = kept.LossyScale(), t = fresh.LossyScale();
    EXPECT_EQ(s.x, t.x);
    EXPECT_EQ(s.y, t.y);
    const Vec3 p = kept.TransformPoint({1, 1, 0}), q = fresh.TransformPoint({1, 1, 0});
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
  };
  struct Change {
    const char* name;
    void (*apply)(Pose&);
  };
  const Change changes[] = {
      {"root moved", [](Pose& p) { p.position[0] = {-3, 4, 0}; }},
      {"root turned", [](Pose& p) { p.rotation[0] = 95; }},
      {"root scaled", [](Pose& p) { p.scale[0] = {3, 1, 1}; }},
      {"middle moved", [](Pose& p) { p.position[1] = {7, 7, 0}; }},
      {"middle turned", [](Pose& p) { p.rotation[1] = -170; }},
      {"leaf moved", [](Pose& p) { p.position[2] = {0, 0, 0}; }},
      {"leaf re-parented to the root", [](Pose& p) { p.parentOfLeaf = 0; }},
  };
  // The pose carries over from one change to the next, so each fresh chain is built with all the
  // changes made so far.
  Pose pose;
  GameObject* kept[3];
  build(pose, kept);
  for (const Change& change : changes) {
    expectSame(kept[2]->transform(), kept[2]->transform(), "before");  // read, so values are kept
    const Pose before = pose;
    change.apply(pose);
    // Only the changed value is set, so that the leaf learns of a change above it from the chain alone.
    for (int i = 0; i < 3; ++i) {
      Transform& t = kept[i]->transform();
      if (!(pose.position[i] == before.position[i])) t.SetLocalPosition(pose.position[i]);
      if (pose.rotation[i] != before.rotation[i]) t.SetLocalRotation(pose.rotation[i]);
      if (!(pose.scale[i] == before.scale[i])) t.SetLocalScale(pose.scale[i]);
    }
    if (kept[2]->transform().Parent() != kept[pose.parentOfLeaf]) {
      kept[2]->transform().SetParent(kept[pose.parentOfLeaf], false);
      kept[2]->transform().SetLocalPosition(pose.position[2]);
    }
    GameObject* fresh[3];
    // Nothing in the fresh chain is read before its last value is set, so it holds no earlier
    // world values.
    build(pose, fresh);
    expectSame(kept[2]->transform(), fresh[2]->transform(), change.name);
    // The middle must follow the root too, and must stay put when only the leaf changes.
    expectSame(kept[1]->transform(), fresh[1]->transform(), change.name);
  }
}
