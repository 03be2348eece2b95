#pragma once
// The gameplay scene of a level, built as the game builds it, with scripted pointer input: presses, drags and
// releases in screen pixels (bottom-left origin) on the default 540 x 960 screen, one frame each.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/PoolTemplates.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/Bunllet.h"
#include "game/play/CharacterTemplates.h"
#include "game/play/Gun.h"
#include "game/play/MainCharCtr.h"
#include "game/play/MapMove.h"
#include "game/play/PreloadBubble.h"
#include "game/screens/MainScene.h"
#include "tests/support/WorldFixture.h"
#include "tests/game/play/TutorialSkip.h"
#include "game/play/FeatureTemplates.h"

class LauncherTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Input::Reset();
    eng::Random::Global().Seed(7);
    // The templates the boot registers: pools, effects, characters.
    game::PoolTemplates::Register();
    game::EffectTemplates::Register();
    game::CharacterTemplates::Register();
    game::FeatureTemplates::Register();
    game::GameManager::HELP_GAME = false;
    game::GameState::playerBossSate = game::GameState::PlayerBossState::playerShoot;
    game::GameState::stateIngame = game::GameState::StateIngame::Free;
    game::GameDefine::MOVE_BONUS = 0;
    eng::Prefs::SetInt("level", Level());
    game::BuildMainScene();
    Frames(2);
    hub = game::MainObjControl::main;
    ASSERT_NE(hub, nullptr);
    map = hub->map.Get();
    gun = hub->gun.Get();
    bullet = hub->bunllet.Get();
    ASSERT_TRUE(map && gun && bullet);
    ASSERT_TRUE(map->LevelLoaded());
    // The opening pan belongs to the scroller; the tests start from a grid in place.
    map->move->firstMoveDone = true;
    // The level banner opens play.
    for (int i = 0; i < 900 && game::GameState::state != game::GameState::State::Ingame; ++i) {
      testing_support::SkipTutorialStep();
      Frames(1);
    }
    Frames(40);
    ASSERT_EQ(game::GameState::state, game::GameState::State::Ingame);
    launcher = gun->gunUIPos;
  }
  void TearDown() override {
    eng::Input::Reset();
    game::GameState::state = game::GameState::State::Home;
    game::GameState::stateIngame = game::GameState::StateIngame::Free;
    WorldTest::TearDown();
  }
  virtual std::int32_t Level() const { return 1; }

  void Press(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Down, p);
    Frames(1);
  }
  void Drag(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Move, p);
    Frames(1);
  }
  void Release(eng::Vec2 p) {
    eng::Input::PushPointer(eng::PointerEvent::Kind::Up, p);
    Frames(1);
  }
  // A press, two held frames and a release at one point.
  void Aim(eng::Vec2 p) {
    Press(p);
    Drag(p);
    Drag(p);
  }
  void Shoot(eng::Vec2 p) {
    Aim(p);
    Release(p);
  }
  // Runs frames until the bullet is back in the hand (at most `limit` frames); false if it never is.
  bool UntilReloaded(int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (bullet->state == game::Bunllet::State::Stop && gun->InputOpen()) return true;
    }
    return false;
  }


 public:
  game::MainObjControl* hub = nullptr;
  game::Map* map = nullptr;
  game::Gun* gun = nullptr;
  game::Bunllet* bullet = nullptr;
  eng::Vec2 launcher;
};
