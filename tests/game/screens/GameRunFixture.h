#pragma once
// The game as the executable runs it: the scenes registered by the boot, the boot scene with its persistent
// loader, audio player and services holder, then a level opened through the loader into the real gameplay
// scene. Frames run on the fixed 1/60 s step; the store is emptied around each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/play/TutorialSkip.h"
#include "game/play/Gun.h"
#include "game/play/PreloadBubble.h"
#include "game/foundation/MainObjControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/screens/GameScenes.h"
#include "game/screens/Loading.h"
#include "game/screens/MainScene.h"
#include "game/services/ServicesBoot.h"
#include "sdk/core/Background.h"
#include "tests/support/WorldFixture.h"

class GameRunTest : public WorldTest {
 protected:
  // One level of every mode the level files select: Pop_The_Top, Drop_The_Pigs, Free_The_Nestlings and the
  // rotating Piggy_Middle.
  static constexpr std::int32_t MODE_LEVELS[] = {1, 11, 21, 26};

  void SetUp() override {
    WorldTest::SetUp();
    StartAsANewProcess();
    eng::Prefs::DeleteAll();
    BeforeBoot();
    eng::Physics2D::Reset();
    eng::Runtime::InstallHooks();
    eng::Input::Reset();
    eng::Random::Global().Seed(11);
    game::GameState::state = game::GameState::State::Home;
    game::RegisterScenes();
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow(game::FIRST_SCENE));
    // The boot opens Home behind the loader's overlay.
    ASSERT_TRUE(RunUntil([] { return ActiveSceneIs("Home"); }, 600));
  }
  // What a test stores before the game boots (the store a player's earlier runs left).
  virtual void BeforeBoot() {}

  void TearDown() override {
    eng::Input::Reset();
    game::GameState::state = game::GameState::State::Home;
    game::GameState::stateIngame = game::GameState::StateIngame::Free;
    WorldTest::TearDown();
    eng::Physics2D::Reset();
    eng::Prefs::DeleteAll();
    StartAsANewProcess();
  }

  // The executable boots once per process; a test boots again in the same one. What outlives the scenes is put
  // back as a new process has it: the services' statics and stand-ins (an ad an earlier boot left on screen
  // would keep the next one from showing), and the audio output, whose clock would stay ahead of the new
  // boot's.
  static void StartAsANewProcess() {
    game::ServicesBoot::ResetAll();
    eng::Audio::Shutdown();
  }

  // The service stand-ins answer from their own thread: each frame first waits for them, so an answer arrives
  // on the same frame however busy the machine is.
  void Frames(int n, double step = STEP) {
    for (int i = 0; i < n; ++i) {
      sdk::Background::WaitIdle();
      eng::World::Frame(step);
    }
  }

  static bool ActiveSceneIs(const std::string& name) {
    const eng::Scene* scene = eng::SceneManager::ActiveScene();
    return scene && scene->Name() == name;
  }

  // Whether `object` lives in the active scene and that scene was opened after the scene count `before` was
  // read (eng::SceneManager::OpenedCount). A scene left is freed before the next is made, which may take its
  // memory, so a new scene or object is told by the scene's number, never by an address.
  static bool InSceneOpenedAfter(const eng::Component* object, std::uint64_t before) {
    const eng::Scene* scene = object ? object->gameObject().GetScene() : nullptr;
    return scene && scene == eng::SceneManager::ActiveScene() && scene->Number() > before;
  }

  template <class Condition>
  bool RunUntil(Condition done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Opens `level` through the loader as the home screen's Play does, and waits until its grid is built.
  game::Map* OpenLevel(std::int32_t level) {
    eng::Prefs::SetInt("level", level);
    if (!game::Loading::load) return nullptr;
    // The scene being left may be the gameplay scene itself: wait for the grid of the scene opened now.
    const std::uint64_t before = eng::SceneManager::OpenedCount();
    game::Loading::load->LoadScene(game::MAIN_SCENE, false);
    const bool loaded = RunUntil(
        [before] {
          game::MainObjControl* hub = game::MainObjControl::main;
          const game::Map* map = hub ? hub->map.Get() : nullptr;
          return ActiveSceneIs(game::MAIN_SCENE) && InSceneOpenedAfter(map, before) && map->LevelLoaded();
        },
        600);
    return loaded ? game::MainObjControl::main->map.Get() : nullptr;
  }

  // Runs until the level banner has opened play (or `limit` frames).
  // A tutorial's end opens play while the launcher still reloads: play counts as open once it is loaded.
  bool UntilPlay(int limit = 1200) {
    return RunUntil(
        [] {
          testing_support::SkipTutorialStep();
          const game::MainObjControl* hub = game::MainObjControl::main;
          const game::Gun* gun = hub ? hub->gun.Get() : nullptr;
          const bool loaded = !gun || !gun->preloadBubble || gun->preloadBubble->state == game::PreloadBubble::State::Stop;
          return game::GameState::state == game::GameState::State::Ingame && loaded;
        },
        limit);
  }
};
