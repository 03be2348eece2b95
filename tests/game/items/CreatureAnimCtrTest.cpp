// The creature graphics as the pools build them: the idle loop while enabled, its end when disabled, the
// collect loop, and the coloured creature's skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/foundation/PoolTemplates.h"
#include "game/items/DragonColorCtr.h"
#include "game/items/SmallDragonCtr.h"
#include "tests/support/WorldFixture.h"

namespace {

using State = game::CreatureAnimCtr::State;

class CreatureAnimCtrTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The length of the idle and the choice of fidget are random, so a fixed seed, set before any
    // creature is made, gives each run the same sequence.
    eng::Random::Global().Seed(5);
    ASSERT_GT(game::PoolTemplates::Register(), 0);
  }
  // Builds a creature from its pool template and returns the wanted component, or null when the
  // template or the component is missing. Callers assert on the result before they use it.
  template <class T>
  T* Make(const char* path) {
    eng::GameObject* obj = eng::Templates::Instantiate(path, {});
    EXPECT_NE(obj, nullptr) << path;
    return obj ? obj->GetComponent<T>() : nullptr;
  }
  // Reads what the skeleton really plays on track 0, while currentAnimName is the controller's own
  // record of it.
  static std::string Track0(game::CreatureAnimCtr& ctr) {
    return ctr.skeletonAnimation.Get()->CurrentAnimationName(0);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
  // one: 1.1 s gives 66 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(CreatureAnimCtrTest, IdleLoopRunsWhileEnabledAndRestartsAfterADisable) {
  auto* ctr = Make<game::SmallDragonCtr>("Pool/Dragon_Small");
  ASSERT_NE(ctr, nullptr);
  ASSERT_NE(ctr->skeletonAnimation.Get(), nullptr);
  EXPECT_EQ(ctr->state, State::Idle);
  Seconds(1.1);
  EXPECT_EQ(ctr->currentAnimName, "idle");
  EXPECT_EQ(Track0(*ctr), "idle");
  // The long idle lasts 5 to 9 s, then a fidget plays once, then the long idle again.
  bool fidgeted = false;
  bool idleAgain = false;
  // Twelve seconds outlast the longest idle of 9 s and leave time for the fidget to finish and the
  // idle to return.
  for (int i = 0; i < 12 * 60; ++i) {
    Frames(1);
    // The order matters: idle counts as a return only once a fidget has been seen, so the first
    // idle cannot satisfy both flags.
    if (ctr->currentAnimName == "hop" || ctr->currentAnimName == "wiggle") fidgeted = true;
    else if (fidgeted && ctr->currentAnimName == "idle") idleAgain = true;
  }
  EXPECT_TRUE(fidgeted);
  EXPECT_TRUE(idleAgain);

  ctr->gameObject().SetActive(false);
  EXPECT_EQ(ctr->state, State::None);
  ctr->gameObject().SetActive(true);
  EXPECT_EQ(ctr->state, State::Idle);
  Seconds(1.1);
  EXPECT_EQ(ctr->currentAnimName, "idle");
}

TEST_F(CreatureAnimCtrTest, CollectEndsTheIdleLoopAndLoopsTheCollectAnimation) {
  auto* ctr = Make<game::SmallDragonCtr>("Pool/AnimalAir");
  ASSERT_NE(ctr, nullptr);
  ctr->StartCollectAnim();
  EXPECT_EQ(ctr->state, State::Collect);
  // Longer than the longest idle, so an idle loop that was still alive would have replaced the
  // collect animation by now.
  Seconds(12);
  EXPECT_EQ(Track0(*ctr), "collect") << "the idle loop no longer sets its animations";
  EXPECT_EQ(ctr->state, State::Collect);
}

TEST_F(CreatureAnimCtrTest, ColouredCreatureWearsItsColourOrARandomOneForOtherKinds) {
  auto* ctr = Make<game::DragonColorCtr>("Pool/DragonColor");
  ASSERT_NE(ctr, nullptr);
  ASSERT_EQ(ctr->skinNames.size(), 7u);
  // The skin order differs from the order of the kinds: red is skin 2 although green has the lower
  // kind value and is skin 4. The index therefore cannot be worked out from the value.
  const struct {
    game::TypeItem kind;
    int index;
  } cases[] = {{game::TypeItem::D_blue_1, 0}, {game::TypeItem::D_blue_2, 1}, {game::TypeItem::D_red, 2},
               {game::TypeItem::D_yellow, 3}, {game::TypeItem::D_green, 4}, {game::TypeItem::D_purple_1, 5},
               {game::TypeItem::D_purple_2, 6}};
  for (const auto& c : cases) {
    ctr->InitSkinData(c.kind);
    EXPECT_EQ(ctr->skeletonAnimation.Get()->SkinName(), ctr->skinNames[static_cast<std::size_t>(c.index)]);
  }
  // The choice is random, so each of the five draws is only checked for being one of the seven
  // known skins.
  for (int i = 0; i < 5; ++i) {
    ctr->InitSkinData(game::TypeItem::IceBuddyBubble);
    const std::string& skin = ctr->skeletonAnimation.Get()->SkinName();
    EXPECT_NE(std::find(ctr->skinNames.begin(), ctr->skinNames.end(), skin), ctr->skinNames.end()) << skin;
  }
}

}  // namespace
