// The fade-out and pool-return routines: timings, which renderers fade, what the return restores, and the
// cases where the later steps must not act (host gone, object handed out again).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/EffectControl.h"
#include "game/foundation/PoolObj.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;
using eng::SpriteRenderer;

constexpr eng::Color START{0.5f, 0.6f, 0.7f, 0.8f};

class Host : public eng::Component {};

// A decoration: its own sprite, two children with sprites (one of them with a grandchild sprite) and a
// child without one. Built by the pool for PoolItem::Bud (parks by deactivating) and PoolItem::dot (parks
// at the hide position, stays active).
class EffectControlTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto build = [](bool ownSprite) {
      GameObject* root = GameObject::Create("Deco");
      if (ownSprite) root->AddComponent<SpriteRenderer>()->color = START;
      for (const char* name : {"Left", "Right"}) {
        GameObject* child = GameObject::Create(name, root);
        child->AddComponent<SpriteRenderer>()->color = START;
      }
      GameObject::Create("Bare", root);
      GameObject* grandchild = GameObject::Create("Grand", root->FindChild("Right"));
      grandchild->AddComponent<SpriteRenderer>()->color = START;
      return root;
    };
    eng::Templates::Register("Test/Deco", [build](const eng::TemplateArgs&) { return build(true); });
    eng::Templates::Register("Test/DecoBare", [build](const eng::TemplateArgs&) { return build(false); });
    pool = GameObject::Create("Pools")->AddComponent<PoolObj>();
    pool->listInputObj = {InputObj{PoolItem::Bud, "Test/Deco", 0, true, false},
                          InputObj{PoolItem::dot, "Test/DecoBare", 0, false, true}};
    host = GameObject::Create("Cell")->AddComponent<Host>();
    Frames(1);
    ASSERT_EQ(PoolObj::main, pool);
  }

  GameObject* TakeDecoration(PoolItem type) {
    GameObject* deco = pool->GetObj(type);
    deco->transform().SetParent(&host->gameObject(), true);
    return deco;
  }
  std::size_t Parked(PoolItem type) { return pool->listDict[type].size(); }
  static SpriteRenderer* Sprite(GameObject* obj) { return obj->GetComponent<SpriteRenderer>(); }

  PoolObj* pool = nullptr;
  Host* host = nullptr;
};

TEST_F(EffectControlTest, TheObjectAndItsDirectChildrenFadeThenTheObjectGoesBackToItsPool) {
  GameObject* deco = TakeDecoration(PoolItem::Bud);
  GameObject* left = deco->FindChild("Left");
  GameObject* grand = deco->FindChild("Right")->FindChild("Grand");
  EffectControl::FadeOutGroupAndPool(host, deco, 1.0f);

  Frames(29);  // half-way: alpha about half of the start
  EXPECT_NEAR(Sprite(deco)->color.a, START.a * 0.5f, 0.03f);
  EXPECT_NEAR(Sprite(left)->color.a, START.a * 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(Sprite(left)->color.r, START.r);
  EXPECT_EQ(Sprite(grand)->color, START);

  Frames(33);  // fade over: colour back, hidden; not yet pooled
  EXPECT_EQ(Sprite(deco)->color, START);
  EXPECT_EQ(Sprite(left)->color, START);
  EXPECT_FALSE(deco->ActiveSelf());
  EXPECT_FALSE(left->ActiveSelf());
  EXPECT_TRUE(grand->ActiveSelf());
  EXPECT_EQ(Parked(PoolItem::Bud), 0u);

  Frames(12);  // past 1.2 s: detached, parked, children active again
  EXPECT_EQ(Parked(PoolItem::Bud), 1u);
  EXPECT_EQ(deco->transform().Parent(), nullptr);
  EXPECT_FALSE(deco->ActiveSelf());
  for (GameObject* child : deco->transform().Children()) EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(Sprite(grand)->color, START);
}

TEST_F(EffectControlTest, ZeroDurationHidesAtOnceAndPoolsAFifthOfASecondLater) {
  GameObject* deco = TakeDecoration(PoolItem::Bud);
  EffectControl::FadeOutGroupAndPool(host, deco, 0);
  EXPECT_FALSE(deco->ActiveSelf());
  EXPECT_FALSE(deco->FindChild("Left")->ActiveSelf());
  EXPECT_EQ(Sprite(deco)->color, START);
  Frames(11);
  EXPECT_EQ(Parked(PoolItem::Bud), 0u);
  Frames(2);
  EXPECT_EQ(Parked(PoolItem::Bud), 1u);
}

TEST_F(EffectControlTest, AnObjectWithoutItsOwnSpriteIsParkedByItsPoolNotByTheFade) {
  GameObject* deco = TakeDecoration(PoolItem::dot);
  EffectControl::FadeOutGroupAndPool(host, deco, 0.5f);
  Frames(32);
  EXPECT_TRUE(deco->ActiveSelf());
  EXPECT_FALSE(deco->FindChild("Left")->ActiveSelf());
  Frames(12);
  // The dot row parks at the hide position and keeps the object active.
  EXPECT_EQ(Parked(PoolItem::dot), 1u);
  EXPECT_TRUE(deco->ActiveSelf());
  EXPECT_EQ(deco->transform().Position(), eng::Vec3(pool->hidePos.x, pool->hidePos.y, 0));
  EXPECT_TRUE(deco->FindChild("Left")->ActiveSelf());
}

TEST_F(EffectControlTest, AnObjectHandedOutAgainBeforeTheReturnIsLeftToItsNewUser) {
  GameObject* deco = TakeDecoration(PoolItem::Bud);
  EffectControl::FadeOutGroupAndPool(host, deco, 0.5f);
  Frames(10);
  // Someone else parks it early and the pool hands the same object out again.
  EffectControl::SetObj(deco);
  ASSERT_EQ(pool->GetObj(PoolItem::Bud), deco);
  Sprite(deco)->color = eng::Color::White();
  Frames(40);
  EXPECT_TRUE(deco->ActiveSelf());
  EXPECT_EQ(Sprite(deco)->color, eng::Color::White());
  EXPECT_EQ(Parked(PoolItem::Bud), 0u);
}

TEST_F(EffectControlTest, RoutinesEndWithTheirHostAndTheObjectStaysOut) {
  GameObject* deco = pool->GetObj(PoolItem::Bud);
  EffectControl::FadeOutGroupAndPool(host, deco, 0.5f);
  Frames(10);
  host->gameObject().SetActive(false);
  const float alpha = Sprite(deco)->color.a;
  Frames(40);
  EXPECT_FLOAT_EQ(Sprite(deco)->color.a, alpha);
  EXPECT_TRUE(deco->ActiveSelf());
  EXPECT_EQ(Parked(PoolItem::Bud), 0u);
}

TEST_F(EffectControlTest, SetObjDetachesKeepingTheWorldPositionAndWakesTheChildren) {
  GameObject* deco = TakeDecoration(PoolItem::Bud);
  host->transform().SetPosition({3, 3, 0});
  deco->transform().SetLocalPosition({1, 1, 0});
  deco->FindChild("Left")->SetActive(false);
  deco->FindChild("Bare")->SetActive(false);
  EffectControl::SetObj(deco);
  EXPECT_EQ(deco->transform().Parent(), nullptr);
  EXPECT_EQ(deco->transform().Position(), eng::Vec3(4, 4, 0));
  EXPECT_FALSE(deco->ActiveSelf());
  EXPECT_EQ(Parked(PoolItem::Bud), 1u);
  for (GameObject* child : deco->transform().Children()) EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(EffectControlTest, FadeOutRenderAloneRestoresTheColourAndHides) {
  auto* sprite = GameObject::Create("Spark")->AddComponent<SpriteRenderer>();
  sprite->color = START;
  host->StartRoutine(EffectControl::FadeOutRender(sprite, 0.25f));
  Frames(8);
  EXPECT_LT(sprite->color.a, START.a);
  Frames(10);
  EXPECT_EQ(sprite->color, START);
  EXPECT_FALSE(sprite->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
