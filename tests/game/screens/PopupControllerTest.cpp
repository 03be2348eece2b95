#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/screens/LevelCanvases.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

class CountingPopup : public UIPopupBase {
 public:
  int backs = 0, shows = 0;
  void ShowPopup() override { ++shows; }
  void OnBackKey() override { ++backs; }
};

class PopupControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
    GameManager::HELP_GAME = false;
    GameManager::showRetryVideo = false;
    Settings::currentMapBoosters.clear();
    pc = eng::GameObject::Create("PopupController")->AddComponent<PopupController>();
    BuildPopupCanvas(*pc);
    Frames(1);
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  PopupController* pc = nullptr;
};

TEST_F(PopupControllerTest, BackKeyInEachPlayState) {
  using S = GameState::State;
  GameState::state = S::Ingame;
  pc->OnBackKey();
  EXPECT_EQ(GameState::state, S::Pause);
  EXPECT_EQ(pc->showPopup, static_cast<int>(PopupController::ShowPopup::PAUSE));
  EXPECT_TRUE(pc->panelPause.Get()->ActiveSelf());
  pc->OnBackKey();
  EXPECT_EQ(GameState::state, S::Ingame);
  EXPECT_FALSE(pc->panelPause.Get()->ActiveSelf());
  for (S s : {S::GameWin, S::GameOver, S::Waiting}) {
    GameState::state = s;
    pc->showPopup = static_cast<int>(PopupController::ShowPopup::PAUSE);
    pc->OnBackKey();
    EXPECT_EQ(GameState::state, s) << "the pause bar does nothing in state " << static_cast<int>(s);
  }
}

TEST_F(PopupControllerTest, BackKeyOutsidePlayGoesToTheCurrentPopup) {
  auto* lose = eng::GameObject::Create("Lose")->AddComponent<CountingPopup>();
  auto* policy = eng::GameObject::Create("Policy")->AddComponent<CountingPopup>();
  pc->uIPopupBases[static_cast<int>(PopupController::ShowPopup::LOSE)] = lose;
  pc->uIPopupBases[static_cast<int>(PopupController::ShowPopup::POLICY)] = policy;
  GameState::state = GameState::State::GameOver;
  pc->showPopup = static_cast<int>(PopupController::ShowPopup::LOSE);
  pc->OnBackKey();
  EXPECT_EQ(lose->backs, 1);
  pc->showPopup = static_cast<int>(PopupController::ShowPopup::POLICY);
  pc->OnBackKey();
  EXPECT_EQ(policy->backs, 0) << "the policy popup ignores the back key";
  EXPECT_EQ(pc->GetPopup(PopupController::ShowPopup::HELP), nullptr);
}

TEST_F(PopupControllerTest, BannerTiming) {
  Settings::SetLevel(3);
  GameState::state = GameState::State::Waiting;
  pc->ShowStartGame();
  eng::RectTransform* banner = pc->imgStartGame.Get();
  EXPECT_TRUE(pc->objStartGame.Get()->ActiveSelf());
  Frames(30);  // in over 0.45 s
  EXPECT_NEAR(banner->anchoredPosition.y, -20.0f, 0.5f);
  Frames(55);  // held 1 s
  EXPECT_NEAR(banner->anchoredPosition.y, -20.0f, 0.5f);
  EXPECT_TRUE(pc->objStartGame.Get()->ActiveSelf());
  Frames(30);  // out over 0.35 s
  EXPECT_FALSE(pc->objStartGame.Get()->ActiveSelf());
  EXPECT_EQ(GameState::state, GameState::State::Waiting);
  Frames(60);
  EXPECT_EQ(GameState::state, GameState::State::Waiting);
  Frames(35);  // play 1.5 s after the banner has left
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
}

TEST_F(PopupControllerTest, MapBoostersApplyOnceAndClear) {
  Settings::SetLevel(3);
  Settings::currentMapBoosters = {MapBoosterType::BonusSwap, MapBoosterType::BonusMove};
  pc->ShowStartGame();
  Frames(60 * 6);
  EXPECT_TRUE(Settings::currentMapBoosters.empty());
  EXPECT_EQ(pc->mapBonusMovesApplied, 3);
}

}  // namespace
}  // namespace game
