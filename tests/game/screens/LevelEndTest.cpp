// The end of a level of each mode on the real gameplay scene with its effect objects gone: once the play
// state says the level is over, the popup opens and the progress is stored, whatever graphic is missing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/foundation/PoolManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UI.h"
#include "game/screens/UIPopupBase.h"
#include "tests/game/play/LauncherFixture.h"

namespace game {
namespace {

using Mode = GameManager::ModGame;
using Popup = PopupController::ShowPopup;

struct ModeLevel {
  std::int32_t level;
  Mode mode;
};

class LevelEndTest : public LauncherTest, public ::testing::WithParamInterface<ModeLevel> {
 protected:
  void SetUp() override {
    eng::Prefs::DeleteAll();
    LauncherTest::SetUp();
    ASSERT_EQ(GameManager::modeGame, GetParam().mode);
    hud = HandleTop::handleTop;
    pc = PopupController::instance;
    ASSERT_TRUE(hud && pc && UI::main);
    RemoveEffects();
  }
  void TearDown() override {
    LauncherTest::TearDown();
    eng::Prefs::DeleteAll();
  }
  std::int32_t Level() const override { return GetParam().level; }

  // The effect pools, and every creature's own graphic, are destroyed.
  void RemoveEffects() {
    if (PoolManager::poolManager) eng::GameObject::Destroy(&PoolManager::poolManager->gameObject());
    for (eng::GameObject* root : eng::SceneManager::ActiveScene()->RootObjects())
      for (Item* item : root->GetComponentsInChildren<Item>(true)) {
        if (eng::GameObject* g = item->specialGraphic.Get()) eng::GameObject::Destroy(g);
        if (eng::GameObject* g = item->chirld.Get()) eng::GameObject::Destroy(g);
      }
    Frames(1);
  }

  // Runs the scene until `id` is the open popup, for at most `seconds`.
  bool UntilPopup(Popup id, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      UIPopupBase* popup = pc->GetPopup(id);
      if (pc->showPopup == static_cast<std::int32_t>(id) && popup && popup->gameObject().ActiveSelf()) return true;
      Frames(1);
    }
    return false;
  }

  // Completes the objective the way the mode collects it, with no graphic to fly.
  void CollectEverything() {
    const std::int32_t left = hud->totalTarget - hud->currentTarget;
    ASSERT_GT(left, 0);
    switch (GetParam().mode) {
      case Mode::Pop_The_Top:
        for (std::int32_t i = 0; i < left; ++i) hud->FlySwingTop(nullptr, 5.5f, 10.0f);
        break;
      case Mode::Piggy_Middle: {
        Item* centre = map->At(map->mapCenter.R, map->mapCenter.C);
        ASSERT_NE(centre, nullptr);
        hud->CollectDragonMiddle(centre);
        break;
      }
      default:
        for (std::int32_t i = 0; i < left; ++i) hud->FlyAnimal(nullptr, nullptr);
        break;
    }
  }

  void ExpectWonAndStored() {
    const std::int32_t level = GetParam().level;
    EXPECT_TRUE(UntilPopup(Popup::WIN, 20.0)) << "level " << level;
    EXPECT_EQ(GameState::state, GameState::State::GameWin);
    EXPECT_EQ(Settings::GetLevel(), level + 1);
    EXPECT_EQ(Settings::GetBestLevel(), level);
    EXPECT_GE(Settings::StoredStars(level), 1);
  }

  void ExpectLost() {
    EXPECT_TRUE(UntilPopup(Popup::LOSE, 20.0)) << "level " << GetParam().level;
    EXPECT_EQ(GameState::state, GameState::State::GameOver);
    EXPECT_EQ(Settings::GetLevel(), GetParam().level) << "a loss keeps the level";
    EXPECT_EQ(Settings::GetBestLevel(), 0);
  }

  HandleTop* hud = nullptr;
  PopupController* pc = nullptr;
};

TEST_P(LevelEndTest, TheObjectiveWithoutItsGraphicsWinsTheLevel) {
  eng::LogCapture log;
  CollectEverything();
  ExpectWonAndStored();
  EXPECT_FALSE(log.Contains("never came")) << "the win came the ordinary way";
}

// The objective was counted as complete (play stops) but no flight ever lands: the level still ends.
TEST_P(LevelEndTest, AnObjectiveWhoseFlightsNeverLandStillWins) {
  eng::LogCapture log;
  hud->CountTarget(hud->totalTarget - hud->currentTarget);
  ASSERT_EQ(GameState::state, GameState::State::GameWin);
  ExpectWonAndStored();
  EXPECT_EQ(log.Count("the objective is complete but the win never came", eng::LogLevel::Warning), 1);
}

TEST_P(LevelEndTest, RunningOutOfMovesLosesTheLevel) {
  GameDefine::NUMBER_SHOTS = 0;
  PopupController::CheckGameOver(false);
  ExpectLost();
}

// Play ended as lost by something other than the move check (the clock's loss): the lose flow still runs.
TEST_P(LevelEndTest, AGameOverNothingFollowsUpStillLoses) {
  eng::LogCapture log;
  UI::main->GameLost();
  ExpectLost();
  EXPECT_EQ(log.Count("its lose flow never started", eng::LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, LevelEndTest,
                         ::testing::Values(ModeLevel{1, Mode::Pop_The_Top}, ModeLevel{11, Mode::Drop_The_Pigs},
                                           ModeLevel{18, Mode::Free_The_Nestlings},
                                           ModeLevel{25, Mode::Piggy_Middle}),
                         [](const ::testing::TestParamInfo<ModeLevel>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace game
