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
  ExpectNear(c->transform().Position(), {10, 2, -0.1f});
  EXPECT_NEAR(c->transform().Rotation(), 90, 1e-4f);
  ExpectNear(c->transform().LossyScale(), {2, 2, 1});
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
  ExpectNear(keep->transform().LocalPosition(), {-4, -4, 0});
  GameObject* move = GameObject::Create("move");
  move->transform().SetLocalPosition({1, 1, 0});
  move->transform().SetParent(p, false);
  ExpectNear(move->transform().Position(), {6, 6, 0});
  move->transform().SetParent(nullptr, true);
  ExpectNear(move->transform().Position(), {6, 6, 0});
  EXPECT_EQ(p->transform().ChildCount(), 1);
}

TEST_F(TransformTest, RefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  a->transform().SetParent(b);
  EXPECT_EQ(a->transform().Parent(), nullptr);
  EXPECT_EQ(b->transform().Parent(), a);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* c = GameObject::Create("c");
  c->transform().SetParent(off);
  EXPECT_FALSE(c->ActiveInHierarchy());
  c->transform().SetParent(nullptr);
  EXPECT_TRUE(c->ActiveInHierarchy());
}

}  // namespace
