// The scene's effect player: pools built from the effect table, which pool each kind plays, when and where
// instances go back, scale and rotation of reused instances, score pop-ups (value, HUD, flight, persistent
// pool) and the special-bubble effects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/ScorePopupFly.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/play/HandleTop.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

// Plays effects and score pop-ups through one EffectCtr over small registered templates and
// follows the instances from hand-out to return. The templates and item data have to exist before
// SetData, which preloads the pools from them. Show then takes an instance out of a kind's pool,
// and the tests step frames until its duration plus 0.1 s has passed and it is parked again. The
// tests look straight into the player's pools to see what is parked. The score fixture adds a HUD
// and the persistent pool, which the base fixture leaves out so that the behaviour without them
// can be tested as well.
constexpr float GREEN_SECONDS = 1.0f;
// Half of green's duration, so an effect played from the wrong pool also shows up as a wrong
// return time.
constexpr float RED_SECONDS = 0.5f;
constexpr std::int32_t RED_ROTATION = 30;

class EffectCtrTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The combo count is a static that outlives the world. The score test overwrites it, so
    // TearDown puts this value back.
    savedCombo_ = GameDefine::NUMBER_SUCCESS;
    for (const char* name : {"Test/FxGreen", "Test/FxRed", "Test/Special"}) {
      // Drops the five characters of "Test/", so "Test/FxGreen" builds objects named "FxGreen",
      // the name the tests compare.
      const std::string objectName = std::string(name).substr(5);
      // The name is captured by value because the registered builder outlives this loop iteration.
      eng::Templates::Register(name, [objectName](const eng::TemplateArgs&) {
        GameObject* root = GameObject::Create(objectName);
        // A scale other than 1 tells restoring the template's scale apart from resetting it to
        // one.
        root->transform().SetLocalScale({0.5f, 0.5f, 1});
        return root;
      });
    }
    eng::Templates::Register("Test/Score", [](const eng::TemplateArgs&) {
      GameObject* root = GameObject::Create("Score");
      // The number has to be the first child, since the tests reach it through GetChild(0).
      GameObject* number = GameObject::Create("Number", root);
      number->AddComponent<eng::TextLabel>();
      root->AddComponent<ScorePopupFly>();
      return root;
    });

    auto* registry = GameObject::Create("Registry")->AddComponent<SpriteManager>();
    ItemsData green;
    green.type = TypeItem::green;
    green.ID = 2;
    ItemsData red;
    red.type = TypeItem::red;
    red.ID = 3;
    red.rotation = RED_ROTATION;
    registry->spriteData = {green, red};
    ASSERT_TRUE(registry->Setup());

    player = GameObject::Create("EffectCtr")->AddComponent<EffectCtr>();
    player->sprites = registry;
    player->effectScore = "Test/Score";
    // The effect number is the index into this list. Entry 0 has no template, so 1 and 2 are the
    // numbers that can be played.
    player->effectSpecialBubble = {"", "Test/Special", "Test/Special"};
    // D_red is redirected to red's pool. The last value of each row is the preload count: two
    // green instances wait from the start, while red's pool begins empty.
    player->SetData({{TypeItem::D_red, TypeItem::red}},
                    {EffectType{"", TypeItem::green, "Test/FxGreen", GREEN_SECONDS, 2},
                     EffectType{"", TypeItem::red, "Test/FxRed", RED_SECONDS, 0}});
    Frames(1);
  }
  void TearDown() override {
    GameDefine::NUMBER_SUCCESS = savedCombo_;
    WorldTest::TearDown();
  }

  std::size_t Parked(TypeItem kind) { return player->data[kind].size(); }
  bool IsParkedIn(TypeItem kind, GameObject* obj) {
    // A reference whose object was destroyed gives null, so it cannot match a live object.
    for (const auto& ref : player->data[kind])
      if (ref.Get() == obj) return true;
    return false;
  }

  EffectCtr* player = nullptr;

 private:
  std::int32_t savedCombo_ = 0;
};

TEST_F(EffectCtrTest, SetDataNamesEntriesAndPreloadsDeactivatedRootInstances) {
  ASSERT_EQ(player->listType.size(), 2u);
  // The rows were passed with empty names; SetData fills them in from the kind.
  EXPECT_EQ(player->listType[0].name, "green");
  EXPECT_EQ(player->listType[1].name, "red");
  // This is red's position in listType, not a time: red is the second row, hence 1, while its
  // duration is 0.5 s.
  EXPECT_EQ(player->dataTime.at(TypeItem::red), 1u);
  EXPECT_EQ(player->dataTemplates.at(TypeItem::green), "Test/FxGreen");
  EXPECT_EQ(player->dataFix.at(TypeItem::D_red), TypeItem::red);
  ASSERT_EQ(Parked(TypeItem::green), 2u);
  EXPECT_EQ(Parked(TypeItem::red), 0u);
  for (const auto& ref : player->data[TypeItem::green]) {
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_FALSE(ref.Get()->ActiveSelf());
    EXPECT_EQ(ref.Get()->transform().Parent(), nullptr);
  }
  // Asked with count, because operator[] as used in Parked would itself create the entry.
  EXPECT_FALSE(player->data.count(TypeItem::D_red));
}

TEST_F(EffectCtrTest, EachKindPlaysItsPoolAndGoesBackAfterItsDuration) {
  struct Case {
    TypeItem type;
    TypeItem pool;
    const char* objectName;
    float seconds;
  };
  const Case cases[] = {
      {TypeItem::green, TypeItem::green, "FxGreen", GREEN_SECONDS},
      {TypeItem::red, TypeItem::red, "FxRed", RED_SECONDS},
      {TypeItem::D_red, TypeItem::red, "FxRed", RED_SECONDS},       // shares red's template
      {TypeItem::yellow, TypeItem::green, "FxGreen", GREEN_SECONDS},  // no effect of its own
      {TypeItem::Stone1, TypeItem::green, "FxGreen", GREEN_SECONDS},
  };
  // The cases share one player, so pools carry over from one to the next: the red case leaves its
  // new instance parked, and the D_red case takes that same one out again.
  for (const Case& c : cases) {
    SCOPED_TRACE(TypeItemName(c.type));
    EXPECT_EQ(player->PoolKind(c.type), c.pool);
    const std::size_t before = Parked(c.pool);
    GameObject* fx = player->Show(3, 4, c.type);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Name(), c.objectName);
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_EQ(fx->transform().Position(), eng::Vec3(3, 4, 0));
    // Out for the entry's duration plus 0.1 s, then parked, deactivated, in the pool it came from.
    Frames(static_cast<int>((c.seconds + 0.1f) * 60) - 2);
    // For green, 1.1 s is 66 frames: the effect is still out after 64 and back after 67. For red,
    // 0.6 s is 36 frames, checked at 34 and 37.
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_FALSE(IsParkedIn(c.pool, fx));
    Frames(3);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_TRUE(IsParkedIn(c.pool, fx));
    // An instance made for an empty pool joins it on return, so the count goes from 0 to 1.
    // Otherwise the one taken out comes back and the count is unchanged.
    EXPECT_EQ(Parked(c.pool), before == 0 ? 1 : before);
  }
}

TEST_F(EffectCtrTest, AnEmptyPoolMakesANewInstanceUnderThePlayer) {
  GameObject* first = player->Show(0, 0, TypeItem::red);
  GameObject* second = player->Show(1, 0, TypeItem::red);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->transform().Parent(), &player->gameObject());
  // 40 frames are about 0.67 s, past red's 0.6 s, so both are back, the second one on top.
  Frames(40);
  EXPECT_EQ(Parked(TypeItem::red), 2u);
  // Stack: the last parked comes out first.
  EXPECT_EQ(player->Show(0, 0, TypeItem::red), second);
}

TEST_F(EffectCtrTest, AReusedInstanceGetsTheTemplateScaleBack) {
  GameObject* fx = player->Show(0, 0, TypeItem::green);
  // A change made while the instance is out must not carry over to its next use.
  fx->transform().SetLocalScale({3, 3, 1});
  Frames(75);
  ASSERT_TRUE(IsParkedIn(TypeItem::green, fx));
  // Two were preloaded; the parked one is on top of the stack.
  EXPECT_EQ(player->Show(0, 0, TypeItem::green), fx);
  EXPECT_EQ(fx->transform().LocalScale(), eng::Vec3(0.5f, 0.5f, 1));
}

TEST_F(EffectCtrTest, TheKindsRotationTurnsTheInstanceAndZeroLeavesItAlone) {
  // The angle comes from red's item data, as the registry was given no row for D_red.
  GameObject* red = player->Show(0, 0, TypeItem::D_red);
  EXPECT_FLOAT_EQ(red->transform().Rotation(), static_cast<float>(RED_ROTATION));

  GameObject* green = player->Show(0, 0, TypeItem::green);
  // Unlike the scale, this angle survives the reuse: a kind without a rotation leaves the
  // transform's angle as it is instead of turning it back to 0.
  green->transform().SetRotation(45);
  Frames(75);
  ASSERT_EQ(player->Show(0, 0, TypeItem::green), green);
  EXPECT_FLOAT_EQ(green->transform().Rotation(), 45);
}

TEST_F(EffectCtrTest, AParentKeepsTheWorldPositionAndParkingKeepsTheParent) {
  GameObject* cell = GameObject::Create("Cell");
  cell->transform().SetPosition({2, 2, 0});
  GameObject* fx = player->Show(5, 6, TypeItem::red, cell);
  EXPECT_EQ(fx->transform().Parent(), cell);
  // Show takes world coordinates: under a parent at (2, 2) the effect still stands at (5, 6), not
  // at (7, 8).
  EXPECT_EQ(fx->transform().Position(), eng::Vec3(5, 6, 0));
  Frames(40);
  EXPECT_TRUE(IsParkedIn(TypeItem::red, fx));
  EXPECT_EQ(fx->transform().Parent(), cell);
}

TEST_F(EffectCtrTest, AnInstanceDestroyedWhileOutIsNotParked) {
  GameObject* cell = GameObject::Create("Cell");
  player->Show(0, 0, TypeItem::red, cell);
  // Destroying the cell takes its child effect with it before the 0.6 s are over. The pending
  // return must notice that and not park a dead reference, which a later Show would hand out.
  GameObject::Destroy(cell);
  Frames(40);
  EXPECT_EQ(Parked(TypeItem::red), 0u);
  // The pool makes a fresh one next time.
  EXPECT_NE(player->Show(0, 0, TypeItem::red), nullptr);
}

class ScorePopupTest : public EffectCtrTest {
 protected:
  void SetUp() override {
    // The base has to run first: it resets the world and creates the player that the HUD and the
    // pool are added to.
    EffectCtrTest::SetUp();
    hud = GameObject::Create("HandleTop")->AddComponent<HandleTop>();
    // Registered before CreateIfMissing, which needs this template to build the manager.
    eng::Templates::Register(std::string(PoolManager::TEMPLATE), [](const eng::TemplateArgs&) {
      GameObject* root = GameObject::Create("PoolManager");
      root->AddComponent<PoolManager>();
      return root;
    });
    pools = PoolManager::CreateIfMissing();
    Frames(1);
  }
  static std::string TextOf(GameObject* popup) {
    return popup->transform().GetChild(0)->GetComponent<eng::TextLabel>()->text;
  }

  HandleTop* hud = nullptr;
  PoolManager* pools = nullptr;
};

TEST_F(ScorePopupTest, ShowsScorePlusComboBonusAndAddsTheScoreToTheHud) {
  struct Case {
    std::int32_t score;
    bool useNumberSuccess;
    std::int32_t combo;
    const char* shown;
  };
  // A combo of 2 adds 4 to the 10. A combo of zero or below adds nothing, so -1 cannot lower the
  // score, and with the flag off the combo of 3 is ignored.
  const Case cases[] = {{10, true, 2, "14"}, {10, true, -1, "10"}, {10, true, 0, "10"}, {50, false, 3, "50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    GameDefine::NUMBER_SUCCESS = c.combo;
    // The HUD's total runs on through the cases, so each one compares the difference.
    const std::int32_t before = hud->score;
    GameObject* popup = player->CreatEffectScore({1, 2, 0}, c.score, c.useNumberSuccess);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup), c.shown);
    EXPECT_EQ(popup->transform().Position(), eng::Vec3(1, 2, 0));
    // The HUD receives the total shown, bonus included: 14 in the first case, not 10.
    EXPECT_EQ(hud->score - before, std::stoi(c.shown));
  }
}

TEST_F(ScorePopupTest, PopUpsGoToThePersistentPoolHalfASecondLaterAndComeBackOldestFirst) {
  GameObject* a = player->CreatEffectScore({0, 0, 0}, 10, false);
  Frames(6);
  GameObject* b = player->CreatEffectScore({0, 0, 0}, 10, false);
  GameObject* c = player->CreatEffectScore({0, 0, 0}, 10, false);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // The first pop-up has now been out for 29 frames, just short of half a second. Two more frames
  // take it past that, while the other two are still at 25.
  Frames(23);
  EXPECT_TRUE(a->ActiveSelf());
  Frames(2);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->transform().Parent(), &pools->gameObject());
  Frames(10);
  // The pool holds as many as were out within half a second.
  ASSERT_EQ(pools->listEffectScore.size(), 3u);
  // This pool is a queue, unlike the effect pools, which are stacks: the first pop-up to return is
  // the first to be reused.
  GameObject* reused = player->CreatEffectScore({4, 5, 0}, 20, false);
  EXPECT_EQ(reused, a);
  EXPECT_TRUE(reused->ActiveSelf());
  // Parking had put it under the pool manager, so handing it out has to detach it again.
  EXPECT_EQ(reused->transform().Parent(), nullptr);
  EXPECT_EQ(reused->transform().Position(), eng::Vec3(4, 5, 0));
  EXPECT_EQ(TextOf(reused), "20");
  EXPECT_EQ(pools->listEffectScore.size(), 2u);
}

TEST_F(ScorePopupTest, TheNumberRisesAndFadesOutEveryTimeItIsShown) {
  GameObject* popup = player->CreatEffectScore({0, 0, 0}, 10, false);
  auto* fly = popup->GetComponent<ScorePopupFly>();
  GameObject* number = popup->transform().GetChild(0);
  auto* label = number->GetComponent<eng::TextLabel>();
  EXPECT_FLOAT_EQ(number->transform().LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  Frames(9);  // 0.15 s: rising, not fading yet
  const float early = number->transform().LocalPosition().y;
  EXPECT_GT(early, 0);
  EXPECT_LT(early, fly->rise);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  Frames(21);  // past the flight
  EXPECT_FLOAT_EQ(number->transform().LocalPosition().y, fly->rise);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  Frames(10);
  // The same pop-up has to come back, because number and label below still point into it. Showing
  // it again must restart the flight, or the text would stay risen and invisible.
  ASSERT_EQ(player->CreatEffectScore({0, 0, 0}, 10, false), popup);
  EXPECT_FLOAT_EQ(number->transform().LocalPosition().y, 0);
  EXPECT_FLOAT_EQ(label->color.a, 1);
}

TEST_F(EffectCtrTest, WithoutThePersistentPoolAPopUpIsRemoved) {
  ASSERT_EQ(PoolManager::poolManager, nullptr);
  // Held through a Ref because the object is destroyed during the wait, which would leave a raw
  // pointer dangling.
  eng::Ref<GameObject> popup = player->CreatEffectScore({0, 0, 0}, 10, false);
  Frames(32);
  EXPECT_EQ(popup.Get(), nullptr);
}

TEST_F(EffectCtrTest, SpecialBubbleEffectsLastOneAndAHalfSeconds) {
  eng::Ref<GameObject> fx = player->CreateSpecialBuble(nullptr, 2, {1, 1, 0});
  ASSERT_TRUE(fx);
  EXPECT_EQ(fx.Get()->transform().Position(), eng::Vec3(1, 1, 0));
  // 88 frames are about 1.47 s and the 4 that follow make 1.53 s, one check on either side of the
  // 1.5 s.
  Frames(88);
  EXPECT_TRUE(fx);
  Frames(4);
  EXPECT_FALSE(fx);

  eng::LogCapture log;
  // Number 0 has an empty template, 3 is past the end of the list and -1 is before it. Each
  // returns null and logs one error.
  for (int effect : {0, 3, -1}) EXPECT_EQ(player->CreateSpecialBuble(nullptr, effect, eng::Vec3{}), nullptr);
  EXPECT_EQ(log.Count("special-bubble effect", eng::LogLevel::Error), 3);
}

}  // namespace
}  // namespace game
