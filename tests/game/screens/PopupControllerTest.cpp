/*
 * Drives a PopupController on a test canvas by stepping frames, at 60 to the second, and checks
 * how it routes the back key and times the start banner, the start of play, the map boosters and
 * the few-moves warning. The play state, shot count, retry flag and map boosters are statics that
 * the controller and the tests share. A test therefore sets them before it calls the controller,
 * then steps frames and reads the result. The timed checks sit a few frames either side of a
 * deadline, so a changed duration means new frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/screens/LevelCanvases.h"
#include "game/play/InGameBoosterAds.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupBase.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Counts calls instead of acting on them, so a test can tell which popup the controller passed the
// back key to.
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
    // These statics outlive a test. A retry flag left set would start play as soon as the banner
    // leaves, and a leftover BonusMove would add shots.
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
  // Points at a component in the current world; after a World::Reset it must be assigned again
  // before use.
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
  // PAUSE is selected again before each press, so only the play state can be what stops the key
  // from pausing or resuming.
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
  // The slots are indexed by the enum's value, so a popup must sit at the same number that
  // showPopup later holds.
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
  // The running total is what counts: frame 30 (0.5 s) is past the entry, frame 85 (1.42 s) is
  // just before the hold ends at 1.45 s, and frame 115 (1.92 s) is past the exit at 1.8 s.
  Frames(30);  // in over 0.45 s
  EXPECT_NEAR(banner->anchoredPosition.y, -20.0f, 0.5f);
  Frames(55);  // held 1 s
  EXPECT_NEAR(banner->anchoredPosition.y, -20.0f, 0.5f);
  EXPECT_TRUE(pc->objStartGame.Get()->ActiveSelf());
  Frames(30);  // out over 0.35 s
  EXPECT_FALSE(pc->objStartGame.Get()->ActiveSelf());
  EXPECT_EQ(GameState::state, GameState::State::Waiting);
  // Frame 175 (2.92 s) is still waiting and frame 210 (3.5 s) is in play, either side of 1.8 + 1.5
  // = 3.3 s.
  Frames(60);
  EXPECT_EQ(GameState::state, GameState::State::Waiting);
  Frames(35);  // play 1.5 s after the banner has left
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
}

// Play starts 0.5 s after the banner has left, 1.0 s above level 15 (the free booster bar refills first); the
// map boosters follow that delay by 0.5 s and the bonus moves by another delay plus 1 s.
TEST_F(PopupControllerTest, StartDelayGrowsAboveLevelFifteen) {
  const struct {
    std::int32_t level;
    // With d = 0.5 the moves land at 1.8 + 1.0 + 1.5 = 4.3 s, frame 258; with d = 1.0 at 5.3 s,
    // frame 318. Multiplying before dividing keeps the integer arithmetic exact.
    int framesToMoves;  // banner 1.8 s, then 2d + 1.5 s
    float barFill;      // the free booster bar starts full above level 15
  } cases[] = {{15, 60 * 43 / 10, 0.0f}, {16, 60 * 53 / 10, static_cast<float>(GameDefine::REFILL_BOOSTER_NUM)}};
  for (const auto& c : cases) {
    eng::World::Reset();
    pc = eng::GameObject::Create("PopupController")->AddComponent<PopupController>();
    BuildPopupCanvas(*pc);
    auto* bar = eng::GameObject::Create("Bar")->AddComponent<InGameBoosterAds>();
    Frames(1);
    Settings::SetLevel(c.level);
    Settings::currentMapBoosters = {MapBoosterType::BonusMove};
    GameDefine::NUMBER_SHOTS = 20;
    pc->ShowStartGame();
    // Stops 6 frames early and then steps 12, so level 15 is read at frames 252 and 264, around
    // 258.
    Frames(c.framesToMoves - 6);
    EXPECT_EQ(pc->mapBonusMovesApplied, 0) << c.level;
    Frames(12);
    EXPECT_EQ(pc->mapBonusMovesApplied, 3) << c.level;
    EXPECT_EQ(GameDefine::NUMBER_SHOTS, 23) << c.level;
    EXPECT_EQ(bar->currentRefillNum, c.barFill) << c.level;
  }
}

TEST_F(PopupControllerTest, ARetryStartsPlayAtOnceWhenTheBannerLeaves) {
  GameManager::showRetryVideo = true;
  GameState::state = GameState::State::Waiting;
  pc->ShowStartGame();
  // The banner takes 1.8 s, which is 108 frames; three more are allowed for the change to play,
  // far fewer than the usual delay needs.
  Frames(60 * 18 / 10 + 3);
  EXPECT_FALSE(GameManager::showRetryVideo);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
}

// The warning waits for a free launcher, then shows once per level and never after the win.
TEST_F(PopupControllerTest, FewMovesWarningShowsOnceAndNeverAfterTheWin) {
  eng::RectTransform* warning = pc->warningPopup.Get();
  ASSERT_NE(warning, nullptr);
  GameState::state = GameState::State::GameWin;
  // The launcher is free here, so the win alone must be what holds the warning back.
  GameState::stateIngame = GameState::StateIngame::Free;
  pc->ShowWarningPopup();
  Frames(60);
  EXPECT_FALSE(pc->alreadyShowWarning) << "no warning after the win";
  EXPECT_FLOAT_EQ(warning->anchoredPosition.x, 0.0f);

  GameState::state = GameState::State::Ingame;
  GameState::stateIngame = GameState::StateIngame::Wait;
  pc->ShowWarningPopup();
  Frames(60);
  EXPECT_FALSE(pc->alreadyShowWarning) << "waits until the launcher is free";
  // No second call is made: the request from the Wait state is still pending and goes ahead once
  // the launcher is free.
  GameState::stateIngame = GameState::StateIngame::Free;
  Frames(40);
  EXPECT_TRUE(pc->alreadyShowWarning);
  Frames(30);
  EXPECT_NEAR(warning->anchoredPosition.x, 165.0f, 1.0f);
  Frames(60 * 3 + 10);
  EXPECT_NEAR(warning->anchoredPosition.x, 0.0f, 1.0f) << "back after 2.5 s";
  pc->ShowWarningPopup();
  Frames(60);
  EXPECT_NEAR(warning->anchoredPosition.x, 0.0f, 1.0f) << "once per level";
  GameState::stateIngame = GameState::StateIngame::Free;
}

}  // namespace
}  // namespace game
