// The persistent effect pools: first-in-first-out reuse, park timings, detaching and scale on reuse, the
// wall effects, the two-step middle effect and the one-instance rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/foundation/PoolManager.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

// Hosts the routines the tests start, as the flying bubble hosts its wall effects.
class Host : public eng::Component {};

// Registers a plain object for every effect and a pool manager wired to those templates. The tests
// ask for effects, run frames across the moment an effect is parked, and compare the queues just
// before and just after it.
class PoolManagerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* name : {"Test/Hatching", "Test/Collect", "Test/Middle1", "Test/Middle2", "Test/WallBlue",
                             "Test/WallSpecial"}) {
      // Cuts off the five characters of "Test/", so the template "Test/Hatching" makes an object
      // named "Hatching", the name the tests search for.
      const std::string objectName = std::string(name).substr(5);
      eng::Templates::Register(name, [objectName](const eng::TemplateArgs&) { return GameObject::Create(objectName); });
    }
    eng::Templates::Register(std::string(PoolManager::TEMPLATE), [](const eng::TemplateArgs&) {
      GameObject* root = GameObject::Create("PoolManager");
      // The root stays inactive while the component is added and its template names are filled in,
      // so the pool manager first becomes active with all of them set.
      root->SetActive(false);
      auto* pools = root->AddComponent<PoolManager>();
      pools->effectHatching = "Test/Hatching";
      pools->effectCollect = "Test/Collect";
      pools->effectMiddle_1 = "Test/Middle1";
      pools->effectMiddle_2 = "Test/Middle2";
      pools->effectBlueWall = "Test/WallBlue";
      pools->effectSpecialWall = "Test/WallSpecial";
      root->SetActive(true);
      return root;
    });
    // The templates have to be registered before this call, which makes the manager from its own
    // template when none exists.
    pools = PoolManager::CreateIfMissing();
    ASSERT_NE(pools, nullptr);
    // GetEffectWall hands back a routine instead of running it, so the tests need a component to
    // start it on.
    host = GameObject::Create("Host")->AddComponent<Host>();
  }

  // The front-to-back contents of a queue.
  static std::vector<GameObject*> Contents(const PoolManager::Queue& queue) {
    // An entry whose object has been destroyed shows up here as null.
    std::vector<GameObject*> out;
    for (const auto& ref : queue) out.push_back(ref.Get());
    return out;
  }

  PoolManager* pools = nullptr;
  Host* host = nullptr;
};

// Both kinds stay out for about 0.75 seconds: 44 frames are 0.733 and 46 are 0.767. The same steps
// run for each kind, since each has its own queue.
TEST_F(PoolManagerTest, HatchingAndCollectEffectsAreReusedInTheOrderTheyWereParked) {
  struct Case {
    const char* name;
    bool collect;
  };
  const Case cases[] = {{"Hatching", false}, {"Collect", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolManager::Queue& queue = c.collect ? pools->listEffectCollect : pools->listEffectHatching;
    auto show = [&](eng::Vec3 at) { c.collect ? pools->CreateEffectCollect(at) : pools->GetEffectHatching(at); };
    show({1, 0, 0});
    show({2, 0, 0});
    EXPECT_TRUE(queue.empty());
    GameObject* first = GameObject::Find(c.name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().Position(), eng::Vec3(1, 0, 0));
    Frames(44);  // 0.73 s: both still out
    EXPECT_TRUE(queue.empty());
    Frames(2);
    std::vector<GameObject*> parked = Contents(queue);
    ASSERT_EQ(parked.size(), 2u);
    // The effect shown first is parked first and so stands at the front, the next to be reused.
    EXPECT_EQ(parked[0], first);
    for (GameObject* obj : parked) {
      EXPECT_FALSE(obj->ActiveSelf());
      EXPECT_EQ(obj->transform().Parent(), &pools->gameObject());
    }
    // Reuse detaches, moves and activates the front one.
    parked[0]->transform().SetLocalScale({4, 4, 1});
    show({7, 8, 0});
    EXPECT_TRUE(parked[0]->ActiveSelf());
    EXPECT_EQ(parked[0]->transform().Parent(), nullptr);
    EXPECT_EQ(parked[0]->transform().Position(), eng::Vec3(7, 8, 0));
    show({0, 0, 0});
    EXPECT_TRUE(parked[1]->ActiveSelf());
    EXPECT_TRUE(queue.empty());
    // Both effects were shown again in the same order, so the queue must end up exactly as it was.
    Frames(46);
    // A scale changed while out comes back as (1, 1, 1).
    EXPECT_EQ(Contents(queue), parked);
    EXPECT_EQ(parked[0]->transform().LocalScale(), eng::Vec3(1, 1, 1));
  }
}

// Hanging the effect under a scene object destroys it along with that object. After 50 frames,
// 0.83 seconds, its time to be parked has passed, and the queue must not have received a dead
// entry.
TEST_F(PoolManagerTest, AnEffectDestroyedWhileOutIsNotParked) {
  GameObject* scene = GameObject::Create("SceneThing");
  pools->GetEffectHatching({0, 0, 0});
  GameObject* shown = GameObject::Find("Hatching");
  shown->transform().SetParent(scene);
  GameObject::Destroy(scene);
  Frames(50);
  EXPECT_TRUE(pools->listEffectHatching.empty());
}

// Wall effects are out for about 0.3 seconds: still active after 17 frames, 0.283, and parked
// after 19, 0.317. Unlike hatching effects, a reused one stays a child of the pools, yet the
// position asked for is still its world position.
TEST_F(PoolManagerTest, WallEffectsShowForAThirdOfASecondAndStayUnderThePoolsWhenReused) {
  host->StartRoutine(pools->GetEffectWall(0, 3, 4));
  GameObject* wall = GameObject::Find("WallBlue");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->transform().Parent(), nullptr);
  EXPECT_EQ(wall->transform().Position(), eng::Vec3(3, 4, 0));
  Frames(17);
  EXPECT_TRUE(wall->ActiveSelf());
  Frames(2);
  EXPECT_FALSE(wall->ActiveSelf());
  EXPECT_EQ(Contents(pools->listEffectBlueWall), std::vector<GameObject*>{wall});

  // Index 0 is the blue wall again, so the parked object must be used rather than a new one made.
  host->StartRoutine(pools->GetEffectWall(0, 1, 2));
  EXPECT_TRUE(wall->ActiveSelf());
  EXPECT_EQ(wall->transform().Parent(), &pools->gameObject());
  EXPECT_EQ(wall->transform().Position(), eng::Vec3(1, 2, 0));
  EXPECT_TRUE(pools->listEffectBlueWall.empty());
  Frames(20);
  EXPECT_EQ(Contents(pools->listEffectBlueWall), std::vector<GameObject*>{wall});
  // Colours keep their own queues.
  EXPECT_TRUE(pools->listEffectSpecialWall.empty());
}

// Six and minus one lie just outside the valid range of 0 to 5. An unchanged object count proves
// that nothing was created, not even something hidden.
TEST_F(PoolManagerTest, AWallIndexOutsideTheSixColoursShowsAndParksNothing) {
  const int before = eng::World::ObjectCount();
  for (int index : {6, -1}) host->StartRoutine(pools->GetEffectWall(index, 0, 0));
  Frames(20);
  EXPECT_EQ(eng::World::ObjectCount(), before);
  for (int index = 0; index < PoolManager::WALL_COUNT; ++index) EXPECT_TRUE(pools->WallQueue(index)->empty());
}

// The second step begins about 1.25 seconds after the first, between frame 73 at 1.217 and frame
// 76 at 1.267. It destroys the creature as it appears.
TEST_F(PoolManagerTest, TheMiddleEffectFollowsTheObjectAndDestroysIt) {
  GameObject* creature = GameObject::Create("Creature");
  creature->transform().SetPosition({1, 1, 0});
  eng::Ref<GameObject> ref(creature);
  pools->ShowEffectPigMiddle(creature);
  eng::Ref<GameObject> step1 = GameObject::Find("Middle1");
  ASSERT_TRUE(step1);
  EXPECT_EQ(step1.Get()->transform().Position(), eng::Vec3(1, 1, 0));
  // Moved after the first step is shown. The second step must appear at (4, 6, 0), so it reads the
  // position when it starts, not when it was asked for.
  creature->transform().SetPosition({4, 6, 0});
  Frames(73);
  EXPECT_EQ(GameObject::Find("Middle2"), nullptr);
  EXPECT_TRUE(ref);
  Frames(3);
  GameObject* step2 = GameObject::Find("Middle2");
  ASSERT_NE(step2, nullptr);
  EXPECT_EQ(step2->transform().Position(), eng::Vec3(4, 6, 0));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(step1);  // each step lives one second
}

// Instantiating the template directly goes round the check in CreateIfMissing, so the copy has to
// notice the first manager and remove itself.
TEST_F(PoolManagerTest, ALaterCopyRemovesItselfAndTheFirstKeepsItsPools) {
  pools->GetEffectHatching({0, 0, 0});
  Frames(50);
  ASSERT_EQ(pools->listEffectHatching.size(), 1u);
  eng::Ref<GameObject> copy = eng::Templates::Instantiate(PoolManager::TEMPLATE);
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(PoolManager::poolManager, pools);
  EXPECT_EQ(PoolManager::CreateIfMissing(), pools);
  EXPECT_EQ(pools->listEffectHatching.size(), 1u);
  EXPECT_TRUE(pools->gameObject().IsPersistent());
}

// Parking under the pools keeps the world position, and handing out detaches the pop-up again.
TEST_F(PoolManagerTest, ScorePopUpsQueueFirstInFirstOutAndLeaveDetached) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* gone = GameObject::Create("Gone");
  a->transform().SetPosition({2, 3, 0});
  pools->AddEffectScore(gone);
  pools->AddEffectScore(a);
  pools->AddEffectScore(b);
  EXPECT_EQ(a->transform().Parent(), &pools->gameObject());
  EXPECT_EQ(a->transform().Position(), eng::Vec3(2, 3, 0));
  // The front entry is now dead. GetEffectScore has to pass over it and return the next one, not
  // null.
  GameObject::Destroy(gone);
  Frames(1);
  EXPECT_EQ(pools->GetEffectScore(), a);
  EXPECT_EQ(a->transform().Parent(), nullptr);
  EXPECT_EQ(pools->GetEffectScore(), b);
  EXPECT_TRUE(pools->listEffectScore.empty());
}

}  // namespace
}  // namespace game
