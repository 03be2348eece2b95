/*
 * Plays the win, lose, out-of-moves and more-lives popups by calling their button handlers
 * directly and stepping frames, then checks stored prefs, static flags, scene-load counters and
 * the requests a scripted ad adapter has recorded. One fixture builds the canvases by hand, a
 * second derived from it swaps in a fresh ad facade under a fixed clock, and a third runs the lose
 * popup on the real gameplay scene. Much of the state is static, so set-up resets it and several
 * tests run set-up again for each case. Rewarded videos follow one path: a request goes out, a
 * flag names the screen that asked, the adapter rewards, and the dispatch happens a frame later.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/QB_AdManager.h"
#include "game/services/Kernel.h"
#include "tests/game/ads/AdsTestKit.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"
#include "game/screens/EndLevelCanvases.h"
#include "game/screens/LifeWarningText.h"
#include "game/screens/LevelCanvases.h"
#include "game/screens/LevelSelectScene.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/MapHandle.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UIPopupLose.h"
#include "game/screens/UIPopupMoreLive.h"
#include "game/screens/UIPopupOutOfMove.h"
#include "game/screens/UIPopupWin.h"
#include "game/services/EventTracking.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/play/LauncherFixture.h"
#include "tests/game/screens/LifeWarningCases.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using Id = PopupController::ShowPopup;

// Builds a small world with a HUD, a popup controller and the ad facade, without a playable level.
// The raw pointers refer to objects of the current world, so a repeated SetUp replaces them and
// anything configured through them has to be configured again.
class EndLevelPopupsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Stored values are wiped before any component is created, so lives, levels and stars begin at
    // their defaults and not at what an earlier case left.
    eng::Prefs::DeleteAll();
    RemoteConfigController::ClearValues();
    EventTracking::ClearPosted();
    GameManager::ResetVideoFlag();
    GameManager::NEXT_LEVEL = false;
    GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
    Settings::retryOnLose = false;
    PopupController::winNumber = 0;
    // The counters are zeroed here and not just in their initialisers, because tests call SetUp
    // again on the same fixture object.
    levelSelectLoads = gameLoads = 0;
    service = testing::BuildAdsRig().adapter;
    // The ad rig gets its set-up frames before the facade and the popups are built on top of it.
    Frames(testing::SETUP_FRAMES);
    // Loading either scene runs a counting callback, so a test can tell how many loads a button
    // caused and which scene it chose.
    eng::SceneManager::Register(std::string(LEVEL_SELECT_SCENE), [this](eng::Scene&) { ++levelSelectLoads; });
    eng::SceneManager::Register(std::string(GameManager::SCENE_MAINSCENE), [this](eng::Scene&) { ++gameLoads; });
    QB_AdManager::Create();
    hud = eng::GameObject::Create("HandleTop")->AddComponent<HandleTop>();
    BuildHudCanvas(*hud);
    pc = eng::GameObject::Create("PopupController")->AddComponent<PopupController>();
    BuildPopupCanvas(*pc);
    BuildEndLevelCanvases(*pc, nullptr);
    Frames(1);
    win = pc->GetPopup<UIPopupWin>(Id::WIN);
    lose = pc->GetPopup<UIPopupLose>(Id::LOSE);
    // Without these popups the tests would dereference null, so set-up stops here if the
    // controller has no such entry.
    ASSERT_NE(win, nullptr);
    ASSERT_NE(lose, nullptr);
  }
  // These statics outlive the world and later tests run in the same process, so they are put back
  // before the base class takes the world down.
  void TearDown() override {
    Kernel::ResetStatics();
    AdsManager::ResetStatics();
    eng::Prefs::DeleteAll();
    RemoteConfigController::ClearValues();
    GameManager::ResetVideoFlag();
    GameManager::NEXT_LEVEL = false;
    WorldTest::TearDown();
  }
  // Converts seconds to whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so
  // a product that falls just short of a whole number in floating point does not lose one: 0.85 s
  // gives 51.5, cut to 51 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  std::int32_t Lives() const { return Settings::GetLives(); }

  testing::ScriptedAdapter* service = nullptr;
  HandleTop* hud = nullptr;
  PopupController* pc = nullptr;
  UIPopupWin* win = nullptr;
  UIPopupLose* lose = nullptr;
  int levelSelectLoads = 0;
  int gameLoads = 0;
};

// ---- Win popup ----

TEST_F(EndLevelPopupsTest, ButtonsWorkFromTheMomentTheLastStarLands) {
  struct Case {
    int stars;
    double ready;
  };
  // Each further star delays the buttons by 0.6 s: 0.9, 1.5 and 2.1 s for one, two and three
  // stars.
  for (const Case c : {Case{1, 0.9}, Case{2, 1.5}, Case{3, 2.1}}) {
    // The framework has already run SetUp once before the body and runs TearDown once more after
    // it, so both must stand being repeated on one fixture object.
    SetUp();
    hud->countStar = c.stars;
    win->ShowPopup();
    // Brackets the moment the buttons come alive. For one star this stops at frame 51, the early
    // press is ignored, and 6 more frames reach 57, past the 54 frames of 0.9 s.
    Seconds(c.ready - 0.05);
    EXPECT_FALSE(win->showStar) << c.stars << " stars";
    win->BtnExitWin();
    EXPECT_FALSE(win->Leaving()) << "a press during the sequence does nothing";
    Seconds(0.1);
    EXPECT_TRUE(win->showStar) << c.stars << " stars";
    EXPECT_EQ(win->StarsAwarded(), c.stars);
    // The stars are stored under a key ending in the level number, and they are already stored
    // when the sequence ends, before a button is pressed.
    EXPECT_EQ(eng::Prefs::GetInt("NumberStar" + std::to_string(Settings::GetLevel()), 0), c.stars);
    eng::Image* third = win->star_3.Get();
    EXPECT_EQ(third->gameObject().ActiveSelf(), c.stars == 3);
    win->BtnExitWin();
    EXPECT_TRUE(win->Leaving());
    TearDown();
  }
}

TEST_F(EndLevelPopupsTest, NoStarsCountsAsOneAndStoredStarsAreOnlyRaised) {
  const std::string key = "NumberStar" + std::to_string(Settings::GetLevel());
  // The best result is stored first, so the run with no stars could only lower it. The popup
  // raises the count from 0 to 1, in the HUD as well, and the stored 3 has to survive that 1.
  eng::Prefs::SetInt(key, 3);
  hud->countStar = 0;
  win->ShowPopup();
  Seconds(1.0);
  EXPECT_EQ(win->StarsAwarded(), 1);
  EXPECT_EQ(hud->countStar, 1);
  EXPECT_EQ(eng::Prefs::GetInt(key, 0), 3) << "a lower result keeps the best stars";
}

TEST_F(EndLevelPopupsTest, ContinueActsOnceAndSetsTheNextLevelFlag) {
  hud->countStar = 1;
  win->ShowPopup();
  Seconds(1.0);
  // All the presses land in the same frame, after the one-star sequence has ended at 0.9 s.
  // Together they may cause one level-select load and no gameplay load.
  win->BtnContinueWin();
  win->BtnContinueWin();
  win->BtnExitWin();
  pc->OnBackKey();
  EXPECT_TRUE(win->checkTest);
  EXPECT_TRUE(GameManager::NEXT_LEVEL);
  Seconds(3.0);
  EXPECT_EQ(levelSelectLoads, 1) << "one scene load whatever is pressed next";
  EXPECT_EQ(gameLoads, 0);
}

TEST_F(EndLevelPopupsTest, ContinueLetsTheMarkerWalkUnlessTheLastLevelWasWon) {
  // A win has stored the level as the best one and moved the stored level on (it stays at 3000 after 3000).
  struct Case {
    std::int32_t best;
    bool walks;
  };
  // The stored level is the last one in both cases, so the best level alone tells them apart. A
  // best of MAX_LEVEL - 1 means the last level is still to be played and the marker walks to it; a
  // best of MAX_LEVEL leaves nowhere to walk.
  for (const Case c : {Case{GameDefine::MAX_LEVEL - 1, true}, Case{GameDefine::MAX_LEVEL, false}}) {
    SetUp();
    eng::Prefs::SetInt("BestLevelFinish", c.best);
    Settings::SetLevel(GameDefine::MAX_LEVEL);
    hud->countStar = 2;
    win->ShowPopup();
    // Two stars need 1.5 s, so Continue is live after this wait.
    Seconds(2.0);
    win->BtnContinueWin();
    Seconds(2.0);
    EXPECT_EQ(GameManager::NEXT_LEVEL, c.walks) << "best level " << c.best;
    EXPECT_EQ(Settings::GetLevel(), GameDefine::MAX_LEVEL);
    EXPECT_EQ(levelSelectLoads, 1);
  }
}

TEST_F(EndLevelPopupsTest, ReplayReloadsTheGameplaySceneOnceAndPacesTheInterstitial) {
  struct Case {
    int winNumber;
    bool ready;
    bool expectAd;
  };
  RemoteConfigController::SetValue("number_win_after_inters", "2");
  // With the setting at 2, win counts 1 and 2 show the interstitial and 3 does not. The last case
  // has a count that qualifies but no ad ready, and the reload must still happen.
  for (const Case c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, false}, Case{1, false, false}}) {
    SetUp();
    // SetUp clears the remote values, so the setting has to be stored again after it; the value
    // set before the loop does not reach the cases.
    RemoteConfigController::SetValue("number_win_after_inters", "2");
    PopupController::winNumber = c.winNumber;
    service->interstitialReady = c.ready;
    hud->countStar = 1;
    win->ShowPopup();
    Seconds(1.0);
    // The second press checks that Replay acts once: a repeat would show up as a second load or a
    // second entry in the adapter's list.
    win->BtnReplayWin();
    win->BtnReplayWin();
    Seconds(2.0);
    EXPECT_EQ(gameLoads, 1) << "win " << c.winNumber;
    EXPECT_EQ(service->interstitials, c.expectAd ? std::vector<std::string>{"game_win_replay"}
                                                : std::vector<std::string>{})
        << "win " << c.winNumber;
    TearDown();
  }
}

TEST_F(EndLevelPopupsTest, WinReportsTheLevelEndAndTheFingerOnlyWhileContinueIsUnpressed) {
  hud->countStar = 3;
  hud->score = 1234;
  win->ShowPopup();
  EXPECT_EQ(win->txtScoreWin.Get()->text, "Score 1234");
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::WIN));
  bool reported = false;
  // Other events may be posted as well, so the whole list is searched for the channel and no
  // position is assumed.
  for (const auto& e : EventTracking::Posted()) reported |= e.channel == "level_end";
  EXPECT_TRUE(reported);
  // Three stars take 2.1 s to land, and the finger is visible by 7.2 s. The two runs below wait
  // 7.5 s and 8 s in all with the shorter one-star sequence, so a hint that was still due would
  // have appeared.
  Seconds(7.2);
  EXPECT_TRUE(win->fingerUI.Get()->ActiveSelf());

  SetUp();
  hud->countStar = 1;
  win->ShowPopup();
  Seconds(1.0);
  win->BtnContinueWin();
  // The reference is taken before the wait because Continue leaves the scene and the finger may be
  // destroyed by then. A null reference therefore counts as no hint.
  eng::Ref<eng::GameObject> finger = win->fingerUI;
  Seconds(6.5);
  EXPECT_TRUE(!finger.Get() || !finger.Get()->ActiveSelf()) << "no hint once Continue was pressed";

  SetUp();
  hud->countStar = 1;
  win->ShowPopup();
  Seconds(1.0);
  win->HidePopup();
  Seconds(7.0);
  EXPECT_FALSE(win->fingerUI.Get()->ActiveSelf()) << "no hint after the popup has hidden";
}

// The win has already stored the next level: the report carries that one (a win of 7 reports 8), while the
// stars and Replay are about the level that was won.
TEST_F(EndLevelPopupsTest, TheLevelEndReportsTheStoredNextLevelAndReplayPlaysTheWonOneAgain) {
  auto* gridObject = eng::GameObject::Create("Map");
  // The object is made inactive before Map is added, since the test needs the component for its
  // mapID and not for a level in play.
  gridObject->SetActive(false);
  Map* grid = gridObject->AddComponent<Map>();
  grid->mapID = 7;
  win->map = grid;
  // This is the state after a win of level 7: the map still says 7 while the stored level has
  // moved on to 8. The report, the stars and Replay must each pick the right one of the two.
  Settings::SetLevel(8);
  hud->countStar = 1;
  win->ShowPopup();
  std::string report;
  for (const auto& e : EventTracking::Posted())
    if (e.channel == "level_end") report = e.value;
  // Searching backwards from position 0 makes this a prefix test, and the comma belongs to it: a
  // report for level 80 would not match.
  EXPECT_EQ(report.rfind("level=8,", 0), 0u) << report;
  Seconds(1.0);
  EXPECT_EQ(eng::Prefs::GetInt("NumberStar7", 0), 1) << "the stars go to the won level";
  win->BtnReplayWin();
  Seconds(2.0);
  EXPECT_EQ(gameLoads, 1);
  EXPECT_EQ(Settings::GetLevel(), 7) << "Replay starts the won level, not the next one";
}

// ---- Lose popup ----

TEST_F(EndLevelPopupsTest, LoseLayoutOffersTheContinueOnlyWhenItCanBeTaken) {
  struct Case {
    bool video;
    bool forced;
    bool offered;
  };
  // The continue is offered when a video is ready and the game over is not forced. The cases share
  // one popup without a new SetUp, so each ShowPopup has to work out the layout again, also from
  // offered back to not offered.
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    service->videoReady = c.video;
    pc->forceGameOver = c.forced;
    lose->ShowPopup();
    Frames(2);
    EXPECT_EQ(lose->ContinueOffered(), c.offered) << "video " << c.video << " forced " << c.forced;
    EXPECT_EQ(lose->objVideoLose.Get()->ActiveSelf(), c.offered);
    EXPECT_EQ(lose->objNovideoLose.Get()->ActiveSelf(), !c.offered);
    EXPECT_EQ(pc->showPopup, static_cast<int>(Id::LOSE));
  }
}

TEST_F(EndLevelPopupsTest, ExitCostsOneLifeOnceAndAsksForTheExitInterstitialOnlyWithoutEarlierAds) {
  struct Case {
    bool openLoseAds;
    bool expectAd;
  };
  // openLoseAds stands for ads already opened during this loss. When it is set, Exit must leave
  // out its own interstitial even though one is ready.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SetUp();
    service->interstitialReady = true;
    Settings::SetLives(5);
    pc->openLoseAds = c.openLoseAds;
    lose->ShowPopup();
    Frames(2);
    // Exit is followed by Retry and the back key in the same frame. The life goes at once, from 5
    // to 4, and the later presses find the exit already under way.
    lose->BtnExitLose();
    lose->BtnRetryLose();
    pc->OnBackKey();
    EXPECT_EQ(Lives(), 4) << "one life, however often Exit is pressed";
    // The flag has to change between 0.5 s and 0.8 s after the press, once the hide has run, and
    // not with the press itself.
    Seconds(0.5);
    EXPECT_FALSE(Settings::retryOnLose) << "set once the popup has gone";
    Seconds(0.3);
    EXPECT_TRUE(Settings::retryOnLose);
    EXPECT_EQ(service->interstitials,
              c.expectAd ? std::vector<std::string>{"exit_lose"} : std::vector<std::string>{});
    Seconds(1.0);
    EXPECT_EQ(levelSelectLoads, 1);
    EXPECT_EQ(Lives(), 4);
    TearDown();
  }
}

TEST_F(EndLevelPopupsTest, BackKeyOnTheLosePopupIsExit) {
  Settings::SetLives(3);
  GameState::state = GameState::State::GameOver;
  lose->ShowPopup();
  Frames(2);
  pc->OnBackKey();
  EXPECT_TRUE(lose->Exiting());
  // No frame passes between the key and this check, so the life is taken within the key handler
  // itself.
  EXPECT_EQ(Lives(), 2);
}

TEST_F(EndLevelPopupsTest, ExitWithUnlimitedLivesCostsNoLife) {
  Settings::SetLives(2);
  // Unlimited lives need both the switch and some time left, so the test stores the two together.
  Settings::SetUnLimitLive(1);
  Settings::SetTimeUnLimitLive(36000000000LL);
  lose->ShowPopup();
  Frames(2);
  lose->BtnExitLose();
  EXPECT_EQ(Lives(), 2);
}

TEST_F(EndLevelPopupsTest, LoseFingerShowsAfterSixSecondsOnlyWhileOpen) {
  service->videoReady = true;
  lose->ShowPopup();
  // The two waits bracket the six-second mark: 5.8 s is too early, 6.2 s is past it.
  Seconds(5.8);
  EXPECT_FALSE(lose->fingerUI.Get()->ActiveSelf());
  Seconds(0.4);
  EXPECT_TRUE(lose->fingerUI.Get()->ActiveSelf());
  const eng::RectTransform* finger = lose->fingerUI.Get()->GetComponent<eng::RectTransform>();
  ASSERT_NE(finger, nullptr);
  // With a video ready the layout offers the continue, and the hint uses entry 1 of fingerPos.
  EXPECT_EQ(finger->anchoredPosition, (eng::Vec2{lose->fingerPos[1].x, lose->fingerPos[1].y}))
      << "placed over the continue button";

  SetUp();
  lose->ShowPopup();
  Seconds(1.0);
  // Hidden after 1 s and checked at 7 s, later than the 6.2 s by which an open popup shows the
  // finger.
  lose->HidePopup();
  Seconds(6.0);
  EXPECT_FALSE(lose->fingerUI.Get()->ActiveSelf());
}

TEST_F(EndLevelPopupsTest, ContinueAsksForTheRewardedVideoWithItsFlag) {
  service->videoReady = true;
  // A flag left from another request. The button must clear it as well as set its own, because the
  // reward goes to the first screen whose flag is set.
  GameManager::showReFillVideo = true;
  lose->ShowPopup();
  Frames(2);
  lose->BtnRetryRewardLose();
  EXPECT_EQ(service->videos, std::vector<std::string>{"get_10_bubbles"});
  EXPECT_TRUE(GameManager::showRetryVideo);
  EXPECT_FALSE(GameManager::showReFillVideo);
}

// ---- Ad facade ----

class CountingLose : public UIPopupLose {
 public:
  int continues = 0;
  // Counts the continue in place of running it, so the dispatch can be checked without moves,
  // hides or state changes.
  void RewadVideoLose() override { ++continues; }
};

TEST_F(EndLevelPopupsTest, RewardGoesOneFrameLaterToTheFirstFlaggedScreen) {
  auto* counting = eng::GameObject::Create("CountingLose")->AddComponent<CountingLose>();
  // The controller's LOSE slot now holds the counting popup, which is how a dispatched continue
  // reaches it.
  pc->uIPopupBases[static_cast<int>(Id::LOSE)] = counting;
  service->videoReady = true;
  int boosterGrants = 0;
  // Makes a request as a screen does: old flags cleared, video asked for, own flag raised. The
  // booster callback goes along with each request, so a count that stays still shows that another
  // branch took the reward.
  auto request = [&](bool* flag) {
    GameManager::ResetVideoFlag();
    QB_AdManager::ads->ShowVideo("get_booster", [&] { ++boosterGrants; });
    if (flag) *flag = true;
  };

  request(&GameManager::showRetryVideo);
  // Two flags are up at once on purpose. The retry flag comes first in the dispatch, so the
  // continue runs and the booster does not.
  GameManager::showRewardBoosterInGame = true;
  service->Reward();
  EXPECT_EQ(counting->continues, 0) << "the dispatch waits one frame";
  Frames(1);
  EXPECT_EQ(counting->continues, 1);
  EXPECT_EQ(boosterGrants, 0) << "only the continue runs";

  request(&GameManager::showRewardBoosterInGame);
  service->Reward();
  Frames(1);
  EXPECT_EQ(boosterGrants, 1);
  EXPECT_EQ(counting->continues, 1);

  request(&GameManager::showReFillVideo);
  service->Reward();
  Frames(1);
  EXPECT_FALSE(GameManager::showReFillVideo) << "the map refill clears its flag";
  service->Reward();  // no flag left: the out-of-moves continue, neither the lose popup nor the booster
  Frames(1);
  EXPECT_EQ(counting->continues, 1);
  EXPECT_EQ(boosterGrants, 1);

  // Starting from one life makes the refill visible, since full lives would look the same with or
  // without it.
  Settings::SetLives(1);
  request(&GameManager::showReFillVideoLose);
  service->Reward();
  Frames(1);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive()) << "the in-level more-lives popup refills";
}

TEST_F(EndLevelPopupsTest, RewardWithNoFlagSetIsTheOutOfMovesContinue) {
  service->videoReady = true;
  GameState::state = GameState::State::GameOver;
  // With no shots left, the moves granted by the continue are the whole value checked below.
  GameDefine::NUMBER_SHOTS = 0;
  lose->ShowPopup();
  Seconds(1.0);
  // With the flags cleared the reward has no screen to go to, and the dispatch falls through to
  // the out-of-moves continue.
  GameManager::ResetVideoFlag();
  QB_AdManager::ads->ShowVideo("get_10_bubbles", {});
  ASSERT_EQ(service->videos.size(), 1u);
  service->Reward();
  Frames(1);
  EXPECT_TRUE(lose->onHidePopup) << "the continue closes the lose popup";
  EXPECT_FALSE(lose->Exiting()) << "and is no exit: no life, no scene change";
  // The moves come after CONTINUE_MOVES_AFTER plus the popup's hide time. This stops 0.05 s short
  // of that sum and the next wait goes 0.05 s past it, so moves that came too early would be
  // caught too.
  Seconds(PopupController::CONTINUE_MOVES_AFTER + lose->timeHidePopup - 0.05);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0);
  EXPECT_EQ(GameState::state, GameState::State::GameOver);
  Seconds(0.1);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, PopupController::CONTINUE_MOVES);
  EXPECT_EQ(GameState::state, GameState::State::Ingame) << "play resumes";
  EXPECT_EQ(Lives(), Settings::GetMaxLive());
  EXPECT_EQ(levelSelectLoads, 0);
  // The shot count is static, so the granted moves are taken back for later tests.
  GameDefine::NUMBER_SHOTS = 0;
}

TEST_F(EndLevelPopupsTest, NoReadyVideoGivesNoRewardAndNoFollowUp) {
  int grants = 0;
  // The booster flag is up and a grant callback is passed, so a dispatched reward would be
  // counted. Only the lack of a ready video prevents it.
  GameManager::showRewardBoosterInGame = true;
  QB_AdManager::ads->ShowVideo("get_booster", [&] { ++grants; });
  Frames(3);
  EXPECT_TRUE(service->videos.empty());
  EXPECT_TRUE(service->videos.empty()) << "no video, so nothing can grant a reward";
  EXPECT_EQ(grants, 0);
}

TEST_F(EndLevelPopupsTest, ASecondFacadeDestroysItself) {
  QB_AdManager* first = QB_AdManager::ads;
  ASSERT_NE(first, nullptr);
  // Object references read as null once their object is destroyed, so the test can see which of
  // the two facades survived the frame.
  eng::Ref<eng::GameObject> firstObj(&first->gameObject());
  auto* copy = eng::GameObject::Create("QB_AdManager copy");
  eng::Ref<eng::GameObject> copyObj(copy);
  copy->AddComponent<QB_AdManager>();
  Frames(1);
  EXPECT_EQ(QB_AdManager::ads, first);
  EXPECT_EQ(copyObj.Get(), nullptr);
  EXPECT_NE(firstObj.Get(), nullptr);
}

TEST_F(EndLevelPopupsTest, InterstitialsWaitForTheStartLevelUnlessForced) {
  // A request passes when the level has reached the start level, equality included: level 3 with
  // start 5 is refused, 5 and 6 pass. A forced request skips this gate, even at level 2000 with
  // start 5000.
  const struct {
    std::int32_t level;
    const char* startLevel;
    bool forced;
    bool reachesTheService;
  } cases[] = {
      {3, "5", false, false}, {3, "5", true, true}, {5, "5", false, true}, {6, "5", false, true}, {1, "", false, true},
      // A start past every level the game ships: no interstitial in this build.
      {2000, "5000", false, false}, {3000, "2147483647", false, false}, {2000, "5000", true, true},
  };
  service->interstitialReady = true;
  for (const auto& c : cases) {
    Settings::SetLevel(c.level);
    RemoteConfigController::SetValue("start_level_show_interstitial", c.startLevel);
    // The fixture is not rebuilt between cases, so the recorded requests are emptied for each size
    // check to count one request.
    service->interstitials.clear();
    // Each request comes long after the last ad, so the pacing gap never refuses one here.
    eng::Time::AdvanceRealtimeOnly(600);
    int followUps = 0;
    // No frame runs between this call and the checks, so the follow-up must have run by the time
    // the call returns, whether or not the ad was refused.
    QB_AdManager::ads->ShowIntertitial(c.forced, [&] { ++followUps; }, "game_win");
    EXPECT_EQ(service->interstitials.size(), c.reachesTheService ? 1u : 0u)
        << "level " << c.level << " start " << c.startLevel << " forced " << c.forced;
    EXPECT_EQ(followUps, 1) << "the follow-up runs once either way";
  }
}

TEST_F(EndLevelPopupsTest, MapRefillRewardFillsTheLivesAndClearsItsFlag) {
  auto* mapHandle = eng::GameObject::Create("MapHandle")->AddComponent<MapHandle>();
  ASSERT_EQ(MapHandle::mapHandle, mapHandle);
  // The map clears the reward flags when it starts, before any ad can be asked for.
  Frames(1);
  service->videoReady = true;
  Settings::SetLives(2);
  GameManager::ResetVideoFlag();
  QB_AdManager::ads->ShowVideo("get_more_lives", {});
  // The flag tells the dispatch that this reward belongs to the map refill. Without it the reward
  // would be taken for the out-of-moves continue.
  GameManager::showReFillVideo = true;
  service->Reward();
  Frames(1);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive());
  EXPECT_FALSE(GameManager::showReFillVideo);
}

// Stamps on a fresh facade whose clock the test sets; the fixture's facade is replaced.
class AdStampsTest : public EndLevelPopupsTest {
 protected:
  // The order matters: the base set-up has already run a facade that could have written its
  // stamps, so it is destroyed, given a frame to go, and only then are the prefs wiped. isStarted
  // is static and would otherwise carry over to the next facade.
  void SetUp() override {
    EndLevelPopupsTest::SetUp();
    eng::GameObject::Destroy(&QB_AdManager::ads->gameObject());
    Frames(1);
    ASSERT_EQ(QB_AdManager::ads, nullptr);
    eng::Prefs::DeleteAll();
    QB_AdManager::isStarted = false;
    eng::DateTime::SetNowOverride(T0);
  }
  void TearDown() override {
    eng::DateTime::SetNowOverride(std::nullopt);
    QB_AdManager::isStarted = false;
    EndLevelPopupsTest::TearDown();
  }
  // Kept apart from SetUp so that a test can store its own stamps or level before the facade reads
  // them.
  void StartFacade() {
    QB_AdManager::Create();
    Frames(1);
  }
  // A plain point in time in ticks; the tests use only its distance in hours from other times.
  static constexpr std::int64_t T0 = 638'000'000'000'000'000;
  static constexpr std::int64_t HOUR = eng::DateTime::TICKS_PER_HOUR;
};

TEST_F(AdStampsTest, FirstRunStampsBothKeysAndTheDailyStampWaitsADay) {
  Settings::SetLevel(7);
  StartFacade();
  EXPECT_EQ(eng::Prefs::GetString("FIRST_TIME_STAMP_KEY"), std::to_string(T0));
  EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), std::to_string(T0));
  EXPECT_FALSE(eng::Prefs::HasKey("LAST_LEVEL_PLAY_KEY")) << "no level until a day has passed";

  // The first pause or resume only arms the facade, even a day later.
  eng::DateTime::SetNowOverride(T0 + 25 * HOUR);
  eng::World::SendPause(true);
  EXPECT_TRUE(QB_AdManager::isStarted);
  EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), std::to_string(T0));

  // The rows run in order on one facade and each starts from the stamp the row before left. The
  // first row sets the clock back from 25 to 23 hours, which is harmless because the pause above
  // wrote no stamp and the distance is still measured from T0.
  const struct {
    std::int64_t at;
    std::int32_t level;
    std::int64_t expectedStamp;
    std::int32_t expectedLevel;
  } resumes[] = {
      {T0 + 23 * HOUR, 8, T0, 0},                       // less than a day: nothing
      {T0 + 25 * HOUR, 9, T0 + 25 * HOUR, 9},           // a day and more: a new stamp with the level
      {T0 + 48 * HOUR, 10, T0 + 25 * HOUR, 9},          // 23 hours after that stamp: nothing
      {T0 + 49 * HOUR, 11, T0 + 49 * HOUR, 11},         // exactly a day after it
  };
  for (const auto& r : resumes) {
    // Each row has a level of its own, so a wrong write shows: 8 and 10 must never turn up as the
    // stored level.
    Settings::SetLevel(r.level);
    eng::DateTime::SetNowOverride(r.at);
    eng::World::SendPause(false);
    EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), std::to_string(r.expectedStamp)) << r.at;
    EXPECT_EQ(eng::Prefs::GetInt("LAST_LEVEL_PLAY_KEY", 0), r.expectedLevel) << r.at;
  }
  EXPECT_EQ(eng::Prefs::GetString("FIRST_TIME_STAMP_KEY"), std::to_string(T0)) << "written once";
}

TEST_F(AdStampsTest, AStampThatIsNotANumberEndsTheDailyStamp) {
  // An existing value, even one unlike a real time, shows that the first-run stamp is written only
  // when it is missing.
  eng::Prefs::SetString("FIRST_TIME_STAMP_KEY", "123");
  eng::Prefs::SetString("LAST_TIME_STAMP_KEY", "yesterday");
  // The capture has to exist before the facade starts, because the warning is logged during that
  // start.
  eng::LogCapture log;
  StartFacade();
  EXPECT_EQ(eng::Prefs::GetString("FIRST_TIME_STAMP_KEY"), "123") << "a stored first-run stamp is kept";
  EXPECT_EQ(eng::Prefs::GetString("LAST_TIME_STAMP_KEY"), "yesterday");
  EXPECT_FALSE(eng::Prefs::HasKey("LAST_LEVEL_PLAY_KEY"));
  EXPECT_TRUE(log.Contains("LAST_TIME_STAMP_KEY", eng::LogLevel::Warning));
}

TEST_F(EndLevelPopupsTest, RateOpensTheStorePageOfThisApp) {
  ::setenv("BUBBLE_NO_URL_OPEN", "1", 1);
  ::setenv("BUBBLE_APP_ID", "com.example.bubbles", 1);
  // The app id set above in the environment ends up in the link, so it is read no earlier than
  // that; the link is the store prefix followed by the id.
  EXPECT_EQ(QB_AdManager::GetRateLink(), QB_AdManager::storePagePrefix + "com.example.bubbles");
  QB_AdManager::Rate();
  EXPECT_EQ(eng::Device::LastOpenedURL(), QB_AdManager::GetRateLink());
  ::unsetenv("BUBBLE_APP_ID");
  ::unsetenv("BUBBLE_NO_URL_OPEN");

  const struct {
    eng::NetworkReachability reach;
    bool connected;
  } nets[] = {{eng::NetworkReachability::NotReachable, false},
              {eng::NetworkReachability::ViaCarrierDataNetwork, true},
              {eng::NetworkReachability::ViaLocalAreaNetwork, true}};
  for (const auto& n : nets) {
    eng::Device::SetReachability(n.reach);
    EXPECT_EQ(QB_AdManager::IsInternetConnection(), n.connected);
  }
  // Reachability belongs to the device and not to the test world, so it is set back to a connected
  // state for later tests.
  eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
}

// ---- Out-of-moves and more-lives popups ----

TEST_F(EndLevelPopupsTest, OutOfMovesGiveUpOpensTheLosePopup) {
  auto* oom = pc->GetPopup<UIPopupOutOfMove>(Id::OOM);
  ASSERT_NE(oom, nullptr);
  GameState::state = GameState::State::GameOver;
  pc->DoShowPopup(static_cast<int>(Id::OOM));
  EXPECT_EQ(oom->lastTrigger, "showoutofmove");
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::OOM));
  EXPECT_TRUE(oom->objNovideo.Get()->ActiveSelf());
  // On this popup the back key means giving up: the hide animation is triggered at once, and the
  // lose popup takes over within 0.7 s.
  pc->OnBackKey();
  EXPECT_EQ(oom->lastTrigger, "hideoutofmove");
  Seconds(0.7);
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::LOSE));
}

TEST_F(EndLevelPopupsTest, MoreLivesClosesBackToTheLosePopup) {
  auto* more = pc->GetPopup<UIPopupMoreLive>(Id::MORE_LIVE);
  ASSERT_NE(more, nullptr);
  service->videoReady = true;
  pc->DoShowPopup(static_cast<int>(Id::MORE_LIVE));
  // Opening runs in two steps: the lose popup is animated away first, and the more-lives popup
  // comes in afterwards. Closing below ends with the lose popup animated back in.
  EXPECT_EQ(more->lastTrigger, "hidelose");
  EXPECT_EQ(more->txtPriceLive_1.Get()->text, "10");
  Seconds(0.7);
  EXPECT_EQ(more->lastTrigger, "showPopupMoreLive");
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::MORE_LIVE));
  GameState::state = GameState::State::GameOver;
  pc->OnBackKey();
  Seconds(0.7);
  EXPECT_EQ(more->lastTrigger, "showlose");
  EXPECT_EQ(pc->showPopup, static_cast<int>(Id::LOSE));
}

// ---- Lose popup on the real gameplay scene ----

// The scene's grid charges the level's life when the app quits during a level that is not won; the lose
// popup's Exit charges it through the same latch, so quitting or leaving afterwards costs nothing more.
class LosePopupSceneTest : public LauncherTest {
 protected:
  void SetUp() override {
    // The prefs are wiped before the scene is built, because its components may read lives and
    // level while they start.
    eng::Prefs::DeleteAll();
    LauncherTest::SetUp();
    levelSelectLoads = 0;
    eng::SceneManager::Register(std::string(LEVEL_SELECT_SCENE), [this](eng::Scene&) { ++levelSelectLoads; });
    ASSERT_NE(PopupController::instance, nullptr);
    lose = PopupController::instance->GetPopup<UIPopupLose>(PopupController::ShowPopup::LOSE);
    ASSERT_NE(lose, nullptr);
    // Five lives in a lost level with no shots left: one charge shows as 4 and a double charge as
    // 3.
    Settings::SetLives(5);
    GameDefine::NUMBER_SHOTS = 0;
    GameState::state = GameState::State::GameOver;
  }
  void TearDown() override {
    // The scene goes first and the prefs last, so that anything stored while it comes down is
    // wiped too.
    LauncherTest::TearDown();
    eng::DateTime::SetNowOverride(std::nullopt);
    eng::Prefs::DeleteAll();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // The line over the popup's heart.
  eng::Text* WarningLine() {
    // Looks through the direct children of the popup's content for the one named Warning and takes
    // the text beneath it. The result is null when there is none, so callers assert it before use.
    for (eng::GameObject* child : lose->popupContent.Get()->gameObject().transform().Children())
      if (child->Name() == "Warning") return child->GetComponentInChildren<eng::Text>();
    return nullptr;
  }

  UIPopupLose* lose = nullptr;
  int levelSelectLoads = 0;
};

// The line over the heart says what Exit costs: a life, or none while lives are unlimited.
class LoseWarningTest : public LosePopupSceneTest, public ::testing::WithParamInterface<LifeWarningCase> {};

TEST_P(LoseWarningTest, TheLineSaysWhatExitCosts) {
  // The case's lives replace the five from SetUp, and they are stored before the popup opens so
  // that its line is made from them.
  StoreLivesFor(GetParam());
  lose->ShowPopup();
  Seconds(1.0);
  eng::Text* line = WarningLine();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->gameObject().ActiveInHierarchy());
  EXPECT_EQ(line->text, eng::Localization::Shared().GetLocalizeString(GetParam().key));
  lose->BtnExitLose();
  EXPECT_EQ(Settings::GetLives(), GetParam().livesAfter);
}

INSTANTIATE_TEST_SUITE_P(Lives, LoseWarningTest, ::testing::ValuesIn(LIFE_WARNING_CASES),
                         [](const auto& info) { return LifeWarningCaseName(info); });

// The unlimited hour can run out while the popup is open: from then on Exit costs a life, and the line says so.
TEST_F(LosePopupSceneTest, TheWarningComesBackWhenTheUnlimitedHourRunsOutOnTheOpenPopup) {
  const std::int64_t now = *eng::DateTime::FromParts({2026, 9, 1, 12, 0, 0});
  eng::DateTime::SetNowOverride(now);
  Settings::SetUnLimitLive(1);
  Settings::SetTimeUnLimitLive(eng::DateTime::TICKS_PER_HOUR);
  // The hour is counted from this stamp, placed one second less than an hour ago, so one second of
  // it is left. Moving the clock on by two seconds below puts it one second past the end.
  LiveHandler::SetTimeStamp(now - eng::DateTime::TICKS_PER_HOUR + eng::DateTime::TICKS_PER_SECOND);
  lose->ShowPopup();
  Seconds(0.5);
  eng::Text* line = WarningLine();
  ASSERT_NE(line, nullptr);
  // A copy of the words, because the same text object is changed later and both versions are
  // compared.
  const std::string unlimited = line->text;
  EXPECT_EQ(unlimited, eng::Localization::Shared().GetLocalizeString(LifeWarningText::UNLIMITED_KEY));
  eng::DateTime::SetNowOverride(now + 2 * eng::DateTime::TICKS_PER_SECOND);
  // The lives handler looks at the clock once in UPDATE_EVERY_FRAMES frames. Two full rounds
  // include a check wherever in its round it stands now.
  Frames(2 * LiveHandler::UPDATE_EVERY_FRAMES);
  ASSERT_FALSE(Settings::GetUnLimitLive()) << "the scene's lives handler ended the hour";
  EXPECT_EQ(line->text, eng::Localization::Shared().GetLocalizeString(LifeWarningText::LOSE_KEY));
  EXPECT_NE(line->text, unlimited);
  lose->BtnExitLose();
  EXPECT_EQ(Settings::GetLives(), 4);
}

TEST_F(LosePopupSceneTest, ExitChargesTheLevelLifeOnceAndLeavingOrQuittingChargesNoMore) {
  lose->ShowPopup();
  Seconds(1.0);
  lose->BtnExitLose();
  EXPECT_EQ(Settings::GetLives(), 4);
  EXPECT_TRUE(Map::levelLifeCharged);
  // Quit arrives while the popup is still hiding and the scene's grid is alive. The latch set by
  // Exit is what keeps the grid from charging again.
  eng::World::SendQuit();
  EXPECT_EQ(Settings::GetLives(), 4) << "quitting during the hide takes no second life";
  // Waits for the load for at most 600 frames, ten seconds, so an exit that never leaves fails the
  // assertion below and does not hang the test.
  for (int i = 0; i < 600 && levelSelectLoads == 0; ++i) Frames(1);
  ASSERT_EQ(levelSelectLoads, 1) << "Exit leaves for the level select";
  eng::World::SendQuit();
  Frames(2);
  EXPECT_EQ(Settings::GetLives(), 4) << "nor does anything after the scene was left";
}

TEST_F(LosePopupSceneTest, QuittingOnTheOpenLosePopupChargesTheLifeThatExitThenDoesNotCharge) {
  lose->ShowPopup();
  Seconds(1.0);
  // The reverse order of the test above: the quit charges the life and sets the latch, and Exit
  // then has to respect it.
  eng::World::SendQuit();
  EXPECT_EQ(Settings::GetLives(), 4) << "a level left unwon costs its life";
  lose->BtnExitLose();
  EXPECT_EQ(Settings::GetLives(), 4);
}

// A continue's flag must not outlive it: the next level's start would read it as a free Rainbow.
TEST_F(LosePopupSceneTest, TheContinueAndTheExitClearTheRewardFlags) {
  lose->ShowPopup();
  Seconds(1.0);
  GameManager::showRetryVideo = true;  // as the continue button asks for its video
  lose->RewadVideoLose();
  EXPECT_FALSE(GameManager::showRetryVideo) << "cleared when the continue is used";
  Seconds(PopupController::CONTINUE_MOVES_AFTER + lose->timeHidePopup + 0.1);
  ASSERT_EQ(GameState::state, GameState::State::Ingame);

  GameDefine::NUMBER_SHOTS = 0;
  GameState::state = GameState::State::GameOver;
  // The second loss is staged by hand on the same popup. The first continue left its hide flag
  // raised, so it is lowered together with the shots and the state.
  lose->onHidePopup = false;
  lose->ShowPopup();
  Seconds(1.0);
  GameManager::showRetryVideo = true;  // asked for again, but the video was closed without a reward
  lose->BtnExitLose();
  EXPECT_FALSE(GameManager::showRetryVideo) << "leaving drops the unrewarded request";
}

// Only the lose popup's reward uses up the level's continue; a reward that reaches the continue with no flag
// set (the ad dispatch's last branch) runs it but leaves the next loss's offer as it was.
TEST_F(LosePopupSceneTest, OnlyTheLosePopupsRewardUsesUpTheContinue) {
  const struct {
    const char* path;
    bool viaLosePopup;
    bool usedAfter;
  } cases[] = {{"lose popup reward", true, true}, {"no-flag reward", false, false}};
  for (const auto& c : cases) {
    // Cleared for each case because the first one sets it, and the second must show that its own
    // path leaves it alone.
    map->getRetryReward = false;
    GameState::state = GameState::State::GameOver;
    lose->ShowPopup();
    Seconds(1.0);
    if (c.viaLosePopup) lose->RewadVideoLose();
    else PopupController::instance->RewardOutOfMove();
    // Checked right after the call, before the delayed moves arrive, so the mark comes from the
    // reward path itself. Both paths then resume play, which leaves this flag as the difference
    // between them.
    EXPECT_EQ(map->getRetryReward, c.usedAfter) << c.path;
    Seconds(PopupController::CONTINUE_MOVES_AFTER + lose->timeHidePopup + 0.1);
    EXPECT_EQ(GameState::state, GameState::State::Ingame) << c.path << ": the continue ran";
    GameDefine::NUMBER_SHOTS = 0;
  }
}

}  // namespace
}  // namespace game
