// A released cell falls as a physics body and ends its fall on one of the two bottoms.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Physics2D.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"
#include "game/services/QBLib.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::TypeItem;

class FallTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Each body's gravity scale and each push are drawn from the global source.
    eng::Random::Global().Seed(23);
    eng::Physics2D::Reset();
    eng::World::AddHook(eng::FramePhase::PreUpdate, 20, [] { eng::Physics2D::Step(eng::Time::DeltaTime()); });
    savedState = game::GameState::state;
    game::GameState::state = game::GameState::State::Ingame;
    auto table = game::SpriteManager::LoadTable();
    ASSERT_TRUE(table.has_value());
    sprites = eng::GameObject::Create("Sprites")->AddComponent<game::SpriteManager>();
    sprites->spriteData = *table;
    ASSERT_TRUE(sprites->Setup());
    auto* hubObject = eng::GameObject::Create("Hub");
    hubObject->SetActive(false);
    auto* hub = hubObject->AddComponent<game::MainObjControl>();
    hub->effect = hubObject->AddComponent<game::EffectCtr>();
    hud = hubObject->AddComponent<game::HandleTop>();
    game::MainObjControl::main = hub;
    game::HandleTop::handleTop = hud;
    quests = hubObject->AddComponent<game::DailyQuests>();
    services = hubObject->AddComponent<game::QBLib>();
    services->dailyQuest = quests;
    // Pops count only while pop_bubbles is one of the day's quests.
    eng::Prefs::SetInt("Quest_1", static_cast<int>(game::TypeQuest::pop_bubbles) - 1);
    quests->SetListQuestDictionary();
    game::QBLib::qbLib = services;
  }

  void TearDown() override {
    game::MainObjControl::main = nullptr;
    game::HandleTop::handleTop = nullptr;
    game::QBLib::qbLib = nullptr;
    game::GameState::state = savedState;
    eng::World::Reset();
    eng::Physics2D::Reset();
    WorldTest::TearDown();
  }

  void Bottom(const char* tag) {
    eng::GameObject* o = eng::GameObject::Create(tag);
    o->SetTag(tag);
    o->transform().SetPosition({0, -4, 0});
    eng::BodyDef d;
    d.type = eng::BodyType::Static;
    o->AddComponent<eng::Body2D>(d, std::vector<eng::ShapeDef>{eng::ShapeDef::Box({40, 1})});
  }

  void Seconds(double s) { Frames(static_cast<int>(s / STEP + 0.5)); }

  // A cell built as the cell template builds it, dressed as `type`, sitting in the grid at the origin.
  game::Item* Cell(TypeItem type) {
    auto* root = eng::GameObject::Create("Cell");
    auto* item = root->AddComponent<game::Item>();
    auto* icon = eng::GameObject::Create("Icon", root);
    item->icon = icon;
    auto* body = root->AddComponent<game::Collider>();
    item->collider = body;
    body->Reset();
    item->SetSpriteData(sprites->GetData(type));
    item->SetInfor(type);
    return item;
  }

  game::SpriteManager* sprites = nullptr;
  game::HandleTop* hud = nullptr;
  game::DailyQuests* quests = nullptr;
  game::QBLib* services = nullptr;
  game::GameState::State savedState = game::GameState::State::Home;
};

TEST_F(FallTest, PlainBubbleOnTheScoringBottomSwellsScoresFiftyAndIsParked) {
  Bottom("Bottom_1");
  const std::int32_t popped = game::DailyQuests::GetValue(game::TypeQuest::pop_bubbles);
  game::Item* red = Cell(TypeItem::red);
  red->Drop(0, 0, 0);
  game::Collider* body = red->collider.Get();
  EXPECT_TRUE(body->dynamicBody);
  EXPECT_EQ(red->gameObject().Layer(), eng::Layers::NameToLayer("ItemDrop"));
  Frames(180);
  EXPECT_TRUE(body->isDisable);
  EXPECT_EQ(hud->score, 50);
  EXPECT_EQ(game::DailyQuests::GetValue(game::TypeQuest::pop_bubbles), popped + 1);
  EXPECT_FALSE(red->gameObject().ActiveSelf()) << "parked after the swell and shrink";
}

TEST_F(FallTest, OtherBottomParksWithoutAScore) {
  Bottom("Bottom_0");
  const std::int32_t popped = game::DailyQuests::GetValue(game::TypeQuest::pop_bubbles);
  game::Item* red = Cell(TypeItem::red);
  red->Drop(0, 0, 0);
  Frames(180);
  EXPECT_EQ(hud->score, 0);
  EXPECT_EQ(game::DailyQuests::GetValue(game::TypeQuest::pop_bubbles), popped);
  EXPECT_FALSE(red->gameObject().ActiveSelf());
}

TEST_F(FallTest, ContactsAreIgnoredWhileTheLevelWaits) {
  Bottom("Bottom_1");
  game::GameState::state = game::GameState::State::Waiting;
  game::Item* red = Cell(TypeItem::red);
  red->Drop(0, 0, 0);
  Frames(180);
  EXPECT_EQ(hud->score, 0);
  EXPECT_TRUE(red->gameObject().ActiveSelf());
}

TEST_F(FallTest, AirCreatureIsParkedAtOnceInsteadOfFalling) {
  game::Item* air = Cell(TypeItem::AnimalAir3);
  air->Drop(0, 0, 0);
  EXPECT_FALSE(air->gameObject().ActiveSelf());
}

TEST_F(FallTest, PushIsAWholeStepOfTheForceWithinItsRange) {
  for (int i = 0; i < 40; ++i) {
    game::Item* red = Cell(TypeItem::red);
    game::Collider* body = red->collider.Get();
    red->Drop(0, 0, 0);
    const eng::Vec2 push = body->lastPush;
    EXPECT_GE(push.x, -50.0f);
    EXPECT_LE(push.x, 40.0f);
    EXPECT_GE(push.y, 70.0f);
    EXPECT_LE(push.y, 110.0f);
    EXPECT_FLOAT_EQ(push.x / 10.0f, static_cast<float>(static_cast<int>(push.x / 10.0f)));
  }
}

TEST_F(FallTest, TimedFallEndsAsOnTheScoringBottomUnlessTheCellWasReused) {
  game::Item* red = Cell(TypeItem::red);
  red->Drop(0, 0, 1.5f);
  Seconds(1.6);
  EXPECT_EQ(hud->score, 50) << "no bottom reached: ended by the time limit";

  game::Item* blue = Cell(TypeItem::blue_1);
  blue->Drop(0, 0, 1.5f);
  Seconds(0.4);
  blue->gameObject().SetActive(false);
  blue->gameObject().BumpUseGeneration();  // handed out again, as the pool does
  blue->gameObject().SetActive(true);
  blue->collider.Get()->Reset();
  Seconds(1.3);
  EXPECT_EQ(hud->score, 50) << "the reused cell is left alone";
  EXPECT_TRUE(blue->gameObject().ActiveSelf());
}

// A cell moved and released in the same frame (a burst piece, a reused cell) falls from where it is shown,
// not from where its body was last.
TEST_F(FallTest, ACellReleasedWhereItWasJustPlacedFallsFromThere) {
  game::Item* red = Cell(TypeItem::red);
  red->collider.Get()->force = 0;
  Frames(2);
  red->transform().SetPosition({3, 2, 0});
  red->Drop(0, 0, 0);
  Frames(3);
  const eng::Vec3 at = red->transform().Position();
  EXPECT_NEAR(at.x, 3.0f, 1e-3f);
  EXPECT_NEAR(at.y, 2.0f, 0.05f) << "three frames of fall from (3, 2)";
  EXPECT_LT(at.y, 2.0f);
}

// A falling bud still sends its moves to the launcher: on either bottom it stops, and its own routine
// parks it once the three moves have arrived.
class BudFall : public FallTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BudFall, ABudOnEitherBottomDeliversItsThreeMovesBeforeItIsParked) {
  // The bud's first bubble leaves 0.2 s after the bud is freed and flies 0.9 s.
  constexpr double FIRST_ARRIVAL = 0.2 + 0.9;
  const std::int32_t savedShots = game::GameDefine::NUMBER_SHOTS;
  const std::int32_t savedBonus = game::GameDefine::MOVE_BONUS;
  game::GameDefine::NUMBER_SHOTS = 0;
  game::GameDefine::MOVE_BONUS = 0;
  Bottom(GetParam());
  game::Item* bud = Cell(TypeItem::Bud);
  // Just above the bottom: even the lightest body (gravity scale 0.5) lands before any move arrives.
  bud->transform().SetPosition({0, -1.5f, 0});
  bud->collider.Get()->force = 0;
  bud->BudItem();
  bud->Drop(0, 0, 0);
  Seconds(FIRST_ARRIVAL - STEP);
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, 0) << "no move has arrived yet";
  EXPECT_TRUE(bud->collider.Get()->isDisable) << "the fall has ended on the bottom";
  EXPECT_TRUE(bud->gameObject().ActiveSelf());
  Seconds(2.0);
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, 3);
  EXPECT_EQ(game::GameDefine::MOVE_BONUS, 0);
  EXPECT_FALSE(bud->gameObject().ActiveSelf());
  game::GameDefine::NUMBER_SHOTS = savedShots;
  game::GameDefine::MOVE_BONUS = savedBonus;
}

INSTANTIATE_TEST_SUITE_P(Bottoms, BudFall, ::testing::Values("Bottom_1", "Bottom_0"));

}  // namespace
