// The clock and the boss objectives on the real gameplay scene, with the mode set directly (no shipped level
// selects either): the grid makes them from their templates, the clock counts down with its warnings and loses
// at 0, and the boss takes its turn after the player's successful shots.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/ClockClockMobCtr.h"
#include "game/play/Gun.h"
#include "game/play/ObjectiveBossCtr.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/PopupController.h"
#include "GameRunFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using Mode = GameManager::ModGame;

class ObjectivesRun : public GameRunTest {
 protected:
  void TearDown() override {
    GameManager::modeGame = Mode::Pop_The_Top;
    GameManager::mode = 0;
    GameState::playerBossSate = GameState::PlayerBossState::playerShoot;
    GameRunTest::TearDown();
  }
  game::Map* Play(Mode mode) {
    game::Map* map = OpenLevel(2);
    if (map == nullptr || !UntilPlay()) return nullptr;
    GameManager::modeGame = mode;
    GameManager::mode = static_cast<std::int32_t>(mode);
    map->CreateObjectives();
    return map;
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  static const eng::Sprite* Face(game::ClockClockMobCtr& clock) { return clock.timeRender.Get()->GetSprite(); }
};

// The countdown warns with a new face and the "show" state exactly at 60, 30 and 10 seconds left; a paused level
// loses no time.
TEST_F(ObjectivesRun, TheClockWarnsAtSixtyThirtyAndTen) {
  game::Map* map = Play(Mode::Beat_The_Clock);
  ASSERT_NE(map, nullptr);
  game::ClockClockMobCtr* clock = map->clockCtr.Get();
  ASSERT_NE(clock, nullptr) << "made from its template in this mode";
  Frames(1);
  EXPECT_EQ(clock->txtTime.Get()->text, std::to_string(clock->duration));
  game::GameDefine::PLAYED = true;
  clock->SetDuration(62);
  clock->StartTimeCounter(0);
  Seconds(1.05);
  EXPECT_EQ(clock->duration, 61);
  EXPECT_EQ(clock->anim.Get()->CurrentState(), "Idle");
  Seconds(1.0);
  EXPECT_EQ(clock->duration, 60);
  EXPECT_EQ(clock->txtTime.Get()->text, "60");
  EXPECT_EQ(Face(*clock), eng::Graphics::GetSprite(clock->sTime[0]));
  EXPECT_EQ(clock->anim.Get()->CurrentState(), "Show");

  GameState::state = GameState::State::Pause;
  Seconds(3.0);
  EXPECT_EQ(clock->duration, 60) << "paused: no second lost";
  GameState::state = GameState::State::Ingame;
  Seconds(30.0);
  EXPECT_EQ(clock->duration, 30);
  EXPECT_EQ(Face(*clock), eng::Graphics::GetSprite(clock->sTime[1]));
  Seconds(20.0);
  EXPECT_EQ(clock->duration, 10);
  EXPECT_EQ(Face(*clock), eng::Graphics::GetSprite(clock->sTime[2]));
}

// At 0 the level is lost 1.5 s later, through the lose popup; a win stops the countdown without it.
TEST_F(ObjectivesRun, TheClockLosesTheLevelAtZero) {
  game::Map* map = Play(Mode::Beat_The_Clock);
  ASSERT_NE(map, nullptr);
  game::ClockClockMobCtr* clock = map->clockCtr.Get();
  game::GameDefine::PLAYED = true;
  clock->SetDuration(1);
  clock->StartTimeCounter(0);
  Seconds(1.05);
  EXPECT_EQ(clock->duration, 0);
  Seconds(1.4);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  Seconds(0.2);
  EXPECT_EQ(GameState::state, GameState::State::GameOver) << "lost 1.5 s after the last second";
  EXPECT_EQ(game::PopupController::instance->showPopup, static_cast<std::int32_t>(game::PopupController::ShowPopup::LOSE));
}

TEST_F(ObjectivesRun, AWinStopsTheClockWithoutTheLoseFlow) {
  game::Map* map = Play(Mode::Beat_The_Clock);
  ASSERT_NE(map, nullptr);
  game::ClockClockMobCtr* clock = map->clockCtr.Get();
  clock->SetDuration(5);
  clock->StartTimeCounter(0);
  GameState::state = GameState::State::GameWin;
  Seconds(4.0);
  EXPECT_EQ(GameState::state, GameState::State::GameWin);
  EXPECT_NE(game::PopupController::instance->showPopup, static_cast<std::int32_t>(game::PopupController::ShowPopup::LOSE));
}

// The clock waits for the level's first plain shot: no second goes before it, a booster shot does not start
// it, and from the first plain bubble fired it counts. (Both shots go straight down, away from every cell.)
TEST_F(ObjectivesRun, TheClockCountsOnlyFromTheFirstPlainShot) {
  game::Map* map = Play(Mode::Beat_The_Clock);
  ASSERT_NE(map, nullptr);
  game::ClockClockMobCtr* clock = map->clockCtr.Get();
  ASSERT_NE(clock, nullptr);
  game::Bunllet* bullet = game::MainObjControl::main->bunllet.Get();
  game::PreloadBubble* queue = game::MainObjControl::main->gun.Get()->preloadBubble;
  auto reloaded = [&] {
    return bullet->state == game::Bunllet::State::Stop && queue->state == game::PreloadBubble::State::Stop;
  };
  ASSERT_FALSE(game::GameDefine::PLAYED) << "no shot yet";
  clock->SetDuration(50);
  clock->StartTimeCounter(0);
  Seconds(3.05);
  EXPECT_EQ(clock->duration, 50) << "in play, but nothing fired";

  bullet->SetSpecialBunllet(game::Bunllet::Type::Fireball, true, false);
  bullet->Go({0.0f, -1.0f});
  EXPECT_FALSE(game::GameDefine::PLAYED) << "a booster shot is not the first shot";
  ASSERT_TRUE(RunUntil(reloaded, 300));
  Seconds(2.0);
  EXPECT_EQ(clock->duration, 50);

  ASSERT_EQ(bullet->type, game::Bunllet::Type::Normal);
  bullet->Go({0.0f, -1.0f});
  EXPECT_TRUE(game::GameDefine::PLAYED);
  Seconds(2.0);
  EXPECT_LE(clock->duration, 49) << "counting from the first plain shot";
  EXPECT_GE(clock->duration, 47);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
}

class BossRun : public ObjectivesRun {
 protected:
  void Behaviour(const char* json) { eng::Resources::Provide("boss_behaviours/grumbo", json); }
  // The cells of the grid by kind.
  static int Count(game::Map& map, game::TypeItem kind) {
    int n = 0;
    for (std::int32_t r = 0; r < map.row; ++r)
      for (std::int32_t c = 0; c < map.col; ++c)
        if (game::Item* item = map.At(r, c); item && item->type == kind) ++n;
    return n;
  }
};

// Below the turn's threshold the meter fills; at it the boss fires: the fade darkens the field after 1.2 s, the
// boss waits 4.4 s, fires at most five projectiles half a second apart (7 asked), each turning a plain bubble
// into a bomb, and after 0.8 s more the next turn is set up and the field clears for the player.
TEST_F(BossRun, ABossTurnFiresAtMostFiveProjectilesAndHandsTheTurnBack) {
  Behaviour(R"({"player_shots_before_turn": [2, 4], "possible_bubble_types": ["bomb"], "number_shots_fired": [7]})");
  game::Map* map = Play(Mode::Defeat_Grumbo);
  ASSERT_NE(map, nullptr);
  game::ObjectiveBossCtr* boss = map->bossCtr.Get();
  ASSERT_NE(boss, nullptr) << "made from its template with the record";
  EXPECT_EQ(boss->player_shots_before_turn, 2);
  EXPECT_EQ(boss->playerShots, 1);
  const int bombs = Count(*map, game::TypeItem::Bomb);

  boss->CheckBossTurn(1, game::Bunllet::Type::Normal);
  Frames(2);
  EXPECT_TRUE(boss->counter.Get()->ActiveSelf()) << "the meter shows the progress";
  EXPECT_EQ(GameState::playerBossSate, GameState::PlayerBossState::playerShoot);
  boss->CheckBossTurn(2, game::Bunllet::Type::Normal);
  EXPECT_EQ(GameState::playerBossSate, GameState::PlayerBossState::bossShoot);
  Frames(2);
  EXPECT_EQ(boss->anim.Get()->CurrentState(), "Fire");
  Seconds(1.6);
  EXPECT_FALSE(boss->dask.Get()->ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(boss->dask.Get()->ActiveSelf()) << "dark 1.2 s + the 0.5 s fade after the turn began";
  Seconds(4.3);
  EXPECT_EQ(Count(*map, game::TypeItem::Bomb), bombs) << "nothing fired during the 4.4 s wait";
  Seconds(3.0);
  EXPECT_EQ(GameState::playerBossSate, GameState::PlayerBossState::bossShoot);
  Seconds(1.5);
  EXPECT_EQ(Count(*map, game::TypeItem::Bomb), bombs + 5) << "five projectiles of the seven asked";
  Seconds(1.0);
  EXPECT_EQ(GameState::playerBossSate, GameState::PlayerBossState::playerShoot);
  EXPECT_FALSE(boss->dask.Get()->ActiveSelf());
  EXPECT_EQ(boss->player_shots_before_turn, 4) << "turn 2 uses element 1";
  EXPECT_EQ(game::MainObjControl::main->bunllet.Get()->numberShootSucsses, 0);
}

// A turn that fires nothing (no projectiles asked) still passes its waits and fades; a randomised record uses
// element 0 for every turn.
TEST_F(BossRun, ATurnWithoutProjectilesStillEnds) {
  Behaviour(R"({"randomise_player_shots": true, "player_shots_before_turn": [1, 9],
                "possible_bubble_types": ["bomb"], "number_shots_fired": [0]})");
  game::Map* map = Play(Mode::Defeat_Grumbo);
  ASSERT_NE(map, nullptr);
  game::ObjectiveBossCtr* boss = map->bossCtr.Get();
  const int bombs = Count(*map, game::TypeItem::Bomb);
  boss->CheckBossTurn(1, game::Bunllet::Type::Fireball);
  Seconds(9.0);
  EXPECT_EQ(GameState::playerBossSate, GameState::PlayerBossState::playerShoot);
  EXPECT_EQ(Count(*map, game::TypeItem::Bomb), bombs);
  EXPECT_EQ(boss->player_shots_before_turn, 1);
}

// What a projectile makes of its target: plain kinds replace it, the cloudy, honey and dust kinds take the
// target's colour, and a target without one of the five colours keeps its kind.
struct Replacement {
  const char* name;
  game::TypeItem projectile, target, becomes;
};
class BossReplacement : public ::testing::TestWithParam<Replacement> {};

TEST_P(BossReplacement, FollowsTheColourTables) {
  const Replacement& r = GetParam();
  EXPECT_EQ(game::ObjectiveBossCtr::ReplacementKind(r.projectile, r.target), r.becomes);
}

using T = game::TypeItem;
INSTANTIATE_TEST_SUITE_P(
    Kinds, BossReplacement,
    ::testing::Values(Replacement{"PlainReplaces", T::Bomb, T::red, T::Bomb},
                      Replacement{"CloudyTakesTheColour", T::BlueCloudy, T::green, T::GreenCloudy},
                      Replacement{"HoneyTakesTheColour", T::HoneyBlue, T::yellow, T::HoneyYellow},
                      Replacement{"HoneyBombTakesTheColour", T::Honey_bomb, T::purple_1, T::HoneyPurple},
                      Replacement{"CloudyBombTakesTheColour", T::Cloudy_bomb, T::blue_1, T::BlueCloudy},
                      Replacement{"DustTakesTheColour", T::Dust_Evils_Blue, T::red, T::Dust_Evils_Red},
                      Replacement{"SecondBlueKeepsItsKind", T::HoneyBlue, T::blue_2, T::blue_2},
                      Replacement{"NonColourKeepsItsKind", T::BlueCloudy, T::Mushroom, T::Mushroom}),
    [](const ::testing::TestParamInfo<Replacement>& info) { return std::string(info.param.name); });

}  // namespace
