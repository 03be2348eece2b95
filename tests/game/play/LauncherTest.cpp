// The launcher on a real level: the input gate's refusals, the top band, the aim cone, the swap below the
// launcher, the slingshot from the swap circle, a whole shot from the first touch to the reload, the aim dots
// and the move counter.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/Item.h"
#include "game/foundation/EffectCtr.h"
#include "game/play/HandleTop.h"
#include "game/play/InGameBoosterAds.h"
#include "game/screens/Settings.h"
#include "tests/game/play/LauncherFixture.h"

using game::Bunllet;
using game::GameDefine;
using game::GameState;
using game::Gun;
using game::TypeItem;

namespace {

TEST_F(LauncherTest, EachClosedGateConditionRefusesTheAim) {
  struct Case {
    const char* name;
    std::function<void(LauncherTest&)> close;
  };
  const Case cases[] = {
      {"paused", [](LauncherTest&) { GameState::state = GameState::State::Pause; }},
      {"boss turn", [](LauncherTest&) { GameState::playerBossSate = GameState::PlayerBossState::bossShoot; }},
      {"shot resolving", [](LauncherTest&) { GameState::stateIngame = GameState::StateIngame::Wait; }},
      {"tutorial", [](LauncherTest&) { game::GameManager::HELP_GAME = true; }},
      {"reloading", [](LauncherTest& t) { t.gun->preloadBubble->state = game::PreloadBubble::State::Move; }},
      {"bullet flying", [](LauncherTest& t) { t.bullet->state = Bunllet::State::Move; }},
      {"just fired", [](LauncherTest& t) { t.gun->lastShotTime = static_cast<float>(eng::Time::TimeSinceStart()); }},
      {"moves in transit", [](LauncherTest&) { GameDefine::MOVE_BONUS = 1; }},
      {"throwing", [](LauncherTest& t) { t.gun->mainCharCtr->state = game::MainCharCtr::CharacterState::Throw; }},
      {"booster flying in", [](LauncherTest& t) { t.gun->isSwitchingBooster = true; }},
  };
  const eng::Vec2 up = launcher + eng::Vec2(30.0f, 300.0f);
  const std::int32_t moves = GameDefine::NUMBER_SHOTS;
  for (const Case& c : cases) {
    c.close(*this);
    // The press happens after the 0.5 s gap of "just fired" would have been waited out otherwise.
    Aim(up);
    EXPECT_EQ(gun->firstState, Gun::FirstTouchState::None) << c.name;
    EXPECT_TRUE(gun->listDotActive.empty()) << c.name;
    Release(up);
    Frames(30);
    EXPECT_EQ(GameDefine::NUMBER_SHOTS, moves) << c.name << ": no shot";
    GameState::state = GameState::State::Ingame;
    GameState::playerBossSate = GameState::PlayerBossState::playerShoot;
    GameState::stateIngame = GameState::StateIngame::Free;
    game::GameManager::HELP_GAME = false;
    gun->preloadBubble->state = game::PreloadBubble::State::Stop;
    bullet->state = Bunllet::State::Stop;
    GameDefine::MOVE_BONUS = 0;
    gun->mainCharCtr->state = game::MainCharCtr::CharacterState::Idle;
    gun->isSwitchingBooster = false;
    gun->lastShotTime = -10.0f;
  }
  // With every condition open the same touch aims.
  Aim(up);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::Up);
  EXPECT_FALSE(gun->listDotActive.empty());
}

TEST_F(LauncherTest, APressInTheTopBandIsIgnoredReleaseIncluded) {
  const std::int32_t moves = GameDefine::NUMBER_SHOTS;
  const eng::Vec2 top{launcher.x + 10.0f, 960.0f - 150.0f};
  Aim(top);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::None);
  Release(top);
  Frames(60);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, moves);
  // Just below the band the same aim starts.
  Aim({top.x, 960.0f - 201.0f});
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::Up);
}

TEST_F(LauncherTest, AnAimStartsOnlyInsideTheConeAndDropsWhenItLeaves) {
  // Just above the launcher line and far to the side: more than maxAnlge from straight up.
  const eng::Vec2 side{launcher.x + 250.0f, launcher.y + 10.0f};
  Aim(side);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::None);
  // Moving into the cone while holding starts it.
  Drag({launcher.x + 60.0f, launcher.y + 400.0f});
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::Up);
  Drag({launcher.x + 60.0f, launcher.y + 400.0f});
  EXPECT_FALSE(gun->listDotActive.empty());
  // Dragging out again clears the dots and the state.
  Drag(side);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::None);
  EXPECT_TRUE(gun->listDotActive.empty());
}

TEST_F(LauncherTest, ATouchBelowTheLauncherSwapsTheLoadedAndNextBubble) {
  const game::ItemsData loaded = bullet->myData, next = gun->preloadBubble->myData;
  const eng::Vec2 below{launcher.x - 80.0f, launcher.y - 30.0f};
  Press(below);
  Release(below);
  EXPECT_EQ(bullet->state, Bunllet::State::Wait) << "the swap blocks input";
  Frames(20);
  EXPECT_EQ(bullet->state, Bunllet::State::Stop);
  EXPECT_FALSE(gun->switching);
  EXPECT_EQ(bullet->myData.ID, next.ID);
  EXPECT_EQ(gun->preloadBubble->myData.ID, loaded.ID);

  // With a single move left there is nothing to swap with.
  GameDefine::NUMBER_SHOTS = 1;
  Press(below);
  Release(below);
  Frames(20);
  EXPECT_EQ(bullet->myData.ID, next.ID);
  // A Rainbow in the launcher does not swap either.
  GameDefine::NUMBER_SHOTS = 10;
  bullet->SetSpecialBunllet(Bunllet::Type::Rainbow, true, false);
  Press(below);
  Release(below);
  Frames(20);
  EXPECT_EQ(bullet->type, Bunllet::Type::Rainbow);
  EXPECT_EQ(gun->preloadBubble->myData.ID, loaded.ID);
}

// A booster swapped into the next bubble and back travels with its graphic both ways: the graphic is on the
// side that holds the kind, active, and never handed back to the pool on the way.
TEST_F(LauncherTest, ASwappedBoosterKeepsItsGraphicThereAndBack) {
  const eng::Vec2 below{launcher.x - 80.0f, launcher.y - 30.0f};
  const game::ItemsData plain = gun->preloadBubble->myData;
  bullet->SetSpecialBunllet(Bunllet::Type::Crusher, true, false);
  eng::GameObject* graphic = bullet->chirld.Get();
  ASSERT_NE(graphic, nullptr);
  Press(below);
  Release(below);
  Frames(20);
  ASSERT_EQ(gun->preloadBubble->type, Bunllet::Type::Crusher);
  EXPECT_EQ(gun->preloadBubble->chirld.Get(), graphic);
  EXPECT_EQ(graphic->transform().Parent(), &gun->preloadBubble->gameObject());

  Press(below);
  Release(below);
  Frames(20);
  EXPECT_EQ(bullet->type, Bunllet::Type::Crusher);
  EXPECT_EQ(gun->preloadBubble->type, Bunllet::Type::Normal);
  EXPECT_EQ(gun->preloadBubble->myData.ID, plain.ID) << "the plain bubble the launcher took goes back";
  EXPECT_EQ(bullet->chirld.Get(), graphic);
  EXPECT_EQ(graphic->transform().Parent(), &bullet->gameObject()) << "the graphic is not back in the pool";
  EXPECT_TRUE(graphic->ActiveSelf());
  EXPECT_FALSE(gun->preloadBubble->chirld);
}

TEST_F(LauncherTest, ADragFromTheSwapCircleDownwardIsASlingshotAwayFromTheFinger) {
  const eng::Vec2 inCircle{launcher.x, launcher.y + 20.0f};
  Aim(inCircle);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::In);
  const eng::Vec2 pull{launcher.x + 60.0f, launcher.y - 120.0f};
  Drag(pull);
  EXPECT_EQ(gun->firstState, Gun::FirstTouchState::Down);
  Drag(pull);
  // The aim points away from the finger: up and to the left.
  const std::vector<eng::Vec2>& aim = bullet->AimPath();
  ASSERT_GE(aim.size(), 2u);
  EXPECT_LT(aim[1].x, aim[0].x);
  EXPECT_GT(aim[1].y, aim[0].y);
  const std::int32_t moves = GameDefine::NUMBER_SHOTS;
  Release(pull);
  Frames(25);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, moves - 1);
  ASSERT_GE(bullet->FlightPath().size(), 2u);
  EXPECT_LT(bullet->FlightPath()[1].x, bullet->FlightPath()[0].x);
}

TEST_F(LauncherTest, AShotFliesTheTracedPathLandsOnTheGridAndReloads) {
  const std::int32_t moves = GameDefine::NUMBER_SHOTS;
  const std::int32_t score = game::HandleTop::handleTop->score;
  const game::ItemsData next = gun->preloadBubble->myData;
  const eng::Vec2 target{launcher.x - 120.0f, launcher.y + 500.0f};
  Aim(target);
  const std::vector<eng::Vec2> aimed = bullet->AimPath();
  Release(target);
  // The character throws first; the bullet leaves after the throw time.
  EXPECT_EQ(gun->mainCharCtr->state, game::MainCharCtr::CharacterState::Throw);
  EXPECT_EQ(bullet->state, Bunllet::State::Stop);
  Frames(20);
  EXPECT_EQ(bullet->state, Bunllet::State::Move);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, moves - 1);
  EXPECT_TRUE(GameDefine::PLAYED);
  // The flight follows the aim's reflections; its last point is the landing cell's centre.
  const std::vector<eng::Vec2>& flight = bullet->FlightPath();
  ASSERT_EQ(flight.size(), aimed.size());
  for (std::size_t i = 0; i + 1 < flight.size(); ++i) EXPECT_EQ(flight[i], aimed[i]) << i;
  ASSERT_TRUE(bullet->FlightHasTarget());
  const game::Vec2 cell = bullet->FlightCell();
  EXPECT_EQ(flight.back(), map->GetWorldPos(cell.R, cell.C));
  ASSERT_TRUE(UntilReloaded());
  // The bubble stays in its cell, or it popped with a cluster of its colour and scored.
  EXPECT_TRUE(map->At(cell.R, cell.C) != nullptr || game::HandleTop::handleTop->score > score) << "landed";
  EXPECT_EQ(bullet->myData.ID, next.ID) << "the next bubble moved into the launcher";
  EXPECT_EQ(bullet->countShoot, 1);
  // A second shot is refused until 0.5 s after the first was fired; the reload took longer here.
  EXPECT_TRUE(gun->InputOpen());
}

// From level 16 every shot that lands fills one step of the free booster bar. A shot that ends with no free
// cell near it only shows its pop where it stopped: it scores nothing, fills nothing, leaves the shot state
// alone and reloads.
TEST_F(LauncherTest, ALandingFillsTheFreeBoosterBarAndAMissOnlyPops) {
  game::Settings::SetLevel(game::InGameBoosterAds::FIRST_LEVEL);
  // The scene's own bar, next to the launcher.
  game::InGameBoosterAds* bar = game::InGameBoosterAds::Instance;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->gameObject().GetComponent<game::Gun>(), gun);
  game::EffectCtr* effects = hub->effect.Get();
  ASSERT_NE(effects, nullptr);

  const std::int32_t score = game::HandleTop::handleTop->score;
  const std::int32_t shown = effects->particlesShown;
  // Straight down the trace stops below the launcher, far from every cell.
  bullet->Go({0.0f, -1.0f});
  ASSERT_FALSE(bullet->FlightHasTarget());
  ASSERT_TRUE(UntilReloaded());
  EXPECT_EQ(game::HandleTop::handleTop->score, score) << "a miss scores nothing";
  EXPECT_GT(effects->particlesShown, shown) << "the miss shows its pop";
  EXPECT_EQ(bar->currentRefillNum, 0.0f);
  EXPECT_EQ(GameState::stateIngame, GameState::StateIngame::Free);

  Shoot({launcher.x - 120.0f, launcher.y + 500.0f});
  ASSERT_TRUE(UntilReloaded());
  ASSERT_TRUE(bullet->FlightHasTarget());
  EXPECT_EQ(bar->currentRefillNum, 1.0f);
}

// The dot kind of each loaded bullet, with the aim booster off and on; `keep`: the dots keep what they show.
TEST(AimDotTable, EachBulletKindAndColourPicksItsDots) {
  using D = Gun::DotType;
  using B = Bunllet::Type;
  const struct {
    B type;
    TypeItem colour;
    D off, on;
    bool keepOff, keepOn;
  } cases[] = {
      {B::Normal, TypeItem::blue_1, D::blue, D::blueLight, false, false},
      {B::Normal, TypeItem::blue_2, D::blue_1, D::blue_1, false, true},
      {B::Normal, TypeItem::green, D::green, D::greenLight, false, false},
      {B::Normal, TypeItem::red, D::red, D::redLight, false, false},
      {B::Normal, TypeItem::purple_1, D::purple, D::purpleLight, false, false},
      {B::Normal, TypeItem::purple_2, D::purple_1, D::purple_1, false, true},
      {B::Normal, TypeItem::yellow, D::yellow, D::yellowLight, false, false},
      {B::Normal, TypeItem::Stone1, D::blue, D::blue, true, true},
      {B::PowerPop, TypeItem::red, D::special, D::specialLight, false, false},
      {B::SuperPop, TypeItem::red, D::special, D::specialLight, false, false},
      {B::BlastPop, TypeItem::red, D::special, D::specialLight, false, false},
      {B::ColorPop, TypeItem::red, D::special, D::specialLight, false, false},
      {B::SplashPop, TypeItem::red, D::special, D::specialLight, false, false},
      {B::Rainbow, TypeItem::red, D::color, D::colorLight, false, false},
      {B::Fireball, TypeItem::red, D::color, D::hukLight, false, false},
      {B::Crusher, TypeItem::red, D::destroy, D::destroyLight, false, false},
      {B::Shuriken, TypeItem::red, D::destroy, D::destroyLight, false, false},
      {B::Bomb_2, TypeItem::red, D::destroy, D::destroyLight, false, false},
      {B::Hawk_Eye, TypeItem::red, D::blue, D::blue, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("bullet " + std::to_string(static_cast<int>(c.type)) + ", colour " +
                 std::to_string(static_cast<int>(c.colour)));
    bool keep = false;
    const D off = Gun::DotTypeFor(c.type, c.colour, false, &keep);
    EXPECT_EQ(keep, c.keepOff);
    if (!c.keepOff) {
      EXPECT_EQ(off, c.off);
    }
    const D on = Gun::DotTypeFor(c.type, c.colour, true, &keep);
    EXPECT_EQ(keep, c.keepOn);
    if (!c.keepOn) {
      EXPECT_EQ(on, c.on);
    }
  }
}

TEST_F(LauncherTest, AimDotsFlowInTheLoadedBubblesColourUpToTheSecondSegment) {
  const game::SpriteManager& sprites = *hub->spriteManager.Get();
  bullet->SetSpriteData(sprites.GetData(TypeItem::green));
  Aim({launcher.x + 200.0f, launcher.y + 260.0f});
  ASSERT_FALSE(gun->listDotActive.empty());
  // Green dots, which no other colour's dots look like.
  const eng::Color expected = Gun::DotColour(Gun::DotType::green);
  for (Gun::DotType other : {Gun::DotType::blue, Gun::DotType::red, Gun::DotType::purple, Gun::DotType::yellow})
    ASSERT_NE(Gun::DotColour(other).r, expected.r);
  const float length = gun->DrawnLength(bullet->type);
  for (const Gun::Dot& d : gun->listDotActive) {
    ASSERT_NE(d.render.Get(), nullptr);
    EXPECT_EQ(d.render.Get()->color.r, expected.r);
    EXPECT_FLOAT_EQ(d.dot.Get()->transform().LocalScale().x, 1.2f);
    EXPECT_LE(d.distance, length + 1e-4f);
  }
  // Dots move outward while the aim holds still.
  const float first = gun->listDotActive.front().distance;
  Drag({launcher.x + 200.0f, launcher.y + 260.0f});
  EXPECT_GT(gun->listDotActive.front().distance, first);
  // Nearest the launcher first.
  for (std::size_t i = 1; i < gun->listDotActive.size(); ++i)
    EXPECT_LE(gun->listDotActive[i - 1].distance, gun->listDotActive[i].distance);
}

TEST_F(LauncherTest, TheMoveCounterFloorsAtZeroAndBlinksOnceAtThree) {
  eng::TextLabel* counter = gun->txtNumberShot.Get();
  ASSERT_NE(counter, nullptr);
  GameDefine::NUMBER_SHOTS = 4;
  gun->UpdateMove(-1);
  EXPECT_EQ(counter->text, "3");
  EXPECT_TRUE(gun->coutRunning);
  Frames(70);
  EXPECT_FALSE(gun->coutRunning);
  EXPECT_GT(counter->color.r, counter->color.g) << "stays red after the blink";
  gun->UpdateMove(-1);
  EXPECT_FALSE(gun->coutRunning) << "2 moves start no blink";
  gun->UpdateMove(-10);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0);
  EXPECT_EQ(counter->text, "0");
  gun->UpdateMove(8);
  EXPECT_EQ(counter->color.g, 1.0f) << "white again above 3";
  GameState::state = GameState::State::GameWin;
  GameDefine::NUMBER_SHOTS = 4;
  gun->UpdateMove(-1);
  EXPECT_FALSE(gun->coutRunning) << "no blink while the level is won";
}

TEST(BunlletTable, AMissingRowIsReportedOnceAndLoadsAsAPlainBubble) {
  eng::World::Reset();
  eng::LogCapture log;
  auto* bullet = eng::GameObject::Create("Bunllet")->AddComponent<Bunllet>();
  EXPECT_EQ(log.Count("listBunlletInfor", eng::LogLevel::Error), 5);
  bullet->listBunlletInfor = {{"rainbow", Bunllet::Type::Rainbow, game::PoolItem::Rainbow}};
  log.Clear();
  const std::vector<Bunllet::Type> missing = bullet->BuildTable();
  EXPECT_EQ(missing.size(), 4u);
  log.Clear();
  bullet->SetSpecialBunllet(Bunllet::Type::Bomb_2, true, false);
  bullet->SetSpecialBunllet(Bunllet::Type::Bomb_2, true, false);
  EXPECT_EQ(bullet->type, Bunllet::Type::Normal);
  EXPECT_EQ(log.Count("listBunlletInfor", eng::LogLevel::Error), 0) << "already reported when the table was built";
  bullet->SetSpecialBunllet(Bunllet::Type::Rainbow, false, false);
  EXPECT_EQ(bullet->type, Bunllet::Type::Rainbow);
  eng::World::Reset();
}

}  // namespace
