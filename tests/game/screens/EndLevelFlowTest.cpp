/*
 * Plays the end of a level on the simulated clock and checks when the win, lose and rate popups
 * open, what progress is stored and which interstitials are requested. Recording popups take the
 * places of real ones in the controller's table and note the time they are shown, while a scripted
 * ad adapter decides which ads are ready and keeps the requests. One fixture runs the controller
 * and UI without a board, the other runs them on the gameplay scene. Moves, mode, game state and
 * the win count are statics that outlive a world reset, so a test that starts over has to set them
 * again before it triggers the flow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/ads/QB_AdManager.h"
#include "game/services/Kernel.h"
#include "tests/game/ads/AdsTestKit.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"
#include "game/play/HandleTop.h"
#include "game/play/MoveBonusCtr.h"
#include "game/screens/LevelCanvases.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/screens/UI.h"
#include "game/screens/UIPopupBase.h"
#include "game/screens/UIPopupOutOfMove.h"
#include "game/services/RemoteConfigController.h"
#include "tests/game/play/LauncherFixture.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using Popup = PopupController::ShowPopup;

// Records when the flow opens it (seconds of unscaled time) and when it is hidden.
class RecordingPopup : public UIPopupBase {
 public:
  // One entry per opening, so the size also tells how often the popup was shown.
  std::vector<double> shownAt;
  int hides = 0;
  void ShowPopup() override {
    UIPopupBase::ShowPopup();
    gameObject().SetActive(true);
    shownAt.push_back(eng::Time::UnscaledTime());
  }
  // The base version is not called: the popup is switched off at once and the call counted.
  void HidePopup() override {
    ++hides;
    gameObject().SetActive(false);
  }
};

// Every component of type T in the active scene, inactive objects included.
template <class T>
std::vector<T*> AllInScene() {
  std::vector<T*> out;
  eng::Scene* scene = eng::SceneManager::ActiveScene();
  // Without an active scene the result is empty, so callers that need a hit have to check for one.
  if (!scene) return out;
  for (eng::GameObject* root : scene->RootObjects())
    for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
  return out;
}

// Puts a recorder in the controller's slot for this id, in place of whatever the slot held. The
// recorder belongs to the current scene, so after a world reset it has to be registered again.
RecordingPopup* Register(PopupController& pc, Popup id) {
  auto* obj = eng::GameObject::Create("Popup" + std::to_string(static_cast<int>(id)));
  auto* popup = obj->AddComponent<RecordingPopup>();
  obj->SetActive(false);
  pc.uIPopupBases[static_cast<int>(id)] = popup;
  return popup;
}

// Brings back the state that a world reset leaves alone. Shots at 0 and the state Ingame let a
// loss check succeed at once, and Piggy_Middle drops nothing on a win, which gives the shorter
// wait of 1 s. Stored values go too, so a test sets its level or counters after this call.
void ResetStatics() {
  eng::Prefs::DeleteAll();
  RemoteConfigController::ClearValues();
  GameDefine::NUMBER_SHOTS = 0;
  GameDefine::MOVE_BONUS = 0;
  GameDefine::GOLD_SCORE = 0;
  GameManager::HELP_GAME = false;
  GameManager::modeGame = GameManager::ModGame::Piggy_Middle;
  GameState::state = GameState::State::Ingame;
  PopupController::winNumber = 0;
}

// The controller and the UI entry without a board: every board call of the flow is skipped.
class EndFlowTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ResetStatics();
    Build();
  }
  void TearDown() override {
    Kernel::ResetStatics();
    AdsManager::ResetStatics();
    ResetStatics();
    // Comes after ResetStatics, which leaves the state at Ingame.
    GameState::state = GameState::State::Home;
    WorldTest::TearDown();
  }
  // A fresh scene: controller with its canvas, the UI entry, the ad facade and popups at WIN and LOSE.
  void Build() {
    // The rig gets its setup frames before the facade and the controller's flow use it.
    ads = testing::BuildAdsRig().adapter;
    Frames(testing::SETUP_FRAMES);
    pc = eng::GameObject::Create("PopupController")->AddComponent<PopupController>();
    BuildPopupCanvas(*pc);
    ui = eng::GameObject::Create("UI")->AddComponent<UI>();
    eng::GameObject::Create("Ads")->AddComponent<QB_AdManager>();
    win = Register(*pc, Popup::WIN);
    lose = Register(*pc, Popup::LOSE);
    // The new components get a frame before a test reads its start time, so that frame is not part
    // of the measured waits.
    Frames(1);
  }
  // Runs frames until `seconds` of unscaled time have passed since `from`.
  void Until(double from, double seconds) {
    while (eng::Time::UnscaledTime() - from < seconds - 1e-9) Frames(1);
  }
  // These point into the scene of the latest Build. After a world reset they must not be used
  // until Build has run again.
  testing::ScriptedAdapter* ads = nullptr;
  PopupController* pc = nullptr;
  UI* ui = nullptr;
  RecordingPopup* win = nullptr;
  RecordingPopup* lose = nullptr;
};

// From 10 bubbles up, the score is the gap to gold divided by the bubbles, rounded up, and at
// least 50. The count decides first: 9 bubbles with a gap of 90000 would earn 10000 each by that
// division, yet get 50.
TEST(ScorePerBallTest, GoldShareFromTenBubbles) {
  const struct {
    std::int32_t balls, gold, score, expected;
  } cases[] = {
      {12, 3000, 2000, 84},   // ceiling(1000 / 12)
      {9, 3000, 2000, 50},    // fewer than 10 bubbles: the plain 50
      {9, 90000, 0, 50},
      {10, 1001, 0, 101},     // rounded up
      {10, 3000, 2900, 50},   // a share below 50 is lifted to 50
      {12, 1000, 2000, 50},   // already above gold
      {10, 1000, 1000, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PopupController::ScorePerBall(c.balls, c.gold, c.score), c.expected)
        << c.balls << " bubbles, gold " << c.gold << ", score " << c.score;
}

TEST_F(EndFlowTest, WinWithNoMovesLeftOpensTheWinPopupOneAndAHalfSecondsIntoTheVictory) {
  const double start = eng::Time::UnscaledTime();
  ui->GameWin();
  // Checks come in pairs just before and just after the expected moment, all measured from the
  // same start, so a frame's overshoot in one wait does not add to the next.
  Until(start, 0.95);
  EXPECT_FALSE(pc->gameWin) << "the victory starts 1 s after the win when nothing was dropped";
  Until(start, 1.05);
  EXPECT_TRUE(pc->gameWin);
  EXPECT_EQ(GameState::state, GameState::State::GameWin);
  EXPECT_EQ(pc->timeTotal, 0);
  Until(start, 2.48);
  EXPECT_TRUE(win->shownAt.empty());
  Until(start, 2.52);
  ASSERT_EQ(win->shownAt.size(), 1u);
  // 1 s until the victory plus 1.5 s until the popup, with a little slack for the frame step.
  EXPECT_NEAR(win->shownAt[0] - start, 2.5, 0.02);
  EXPECT_EQ(Settings::GetCountLevelRate(), 1) << "a win popup counts one level towards the rate prompt";
  EXPECT_TRUE(ads->interstitials.empty());
}

TEST_F(EndFlowTest, ProgressAdvancesOncePerWinAndStopsAtTheLastLevel) {
  const struct {
    std::int32_t level, best, wins, expectedLevel, expectedBest;
  } cases[] = {
      {5, 0, 2, 6, 5},          // a second call changes nothing
      {7, 9, 1, 8, 9},          // the best level only rises
      {3000, 2999, 1, 3000, 3000},
  };
  // Build follows the two resets, and the level is stored last because ResetStatics wipes the
  // store. At level 3000 the level stays while the best still rises from 2999 to 3000.
  for (const auto& c : cases) {
    eng::World::Reset();
    ResetStatics();
    Build();
    Settings::SetLevel(c.level);
    // With no best level given, the key stays absent, as for a player who has yet to win.
    if (c.best > 0) eng::Prefs::SetInt("BestLevelFinish", c.best);
    for (int i = 0; i < c.wins; ++i) ui->GameWin();
    EXPECT_EQ(Settings::GetLevel(), c.expectedLevel) << "level " << c.level;
    EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), c.expectedBest) << "level " << c.level;
    // Calls are counted even when they change nothing, so the first case reaches 2 while its level
    // moves on by one.
    EXPECT_EQ(ui->winCalls, c.wins);
    // Three seconds pass the 2.5 s of the popup, long enough for a second victory to show up.
    Frames(60 * 3);
    EXPECT_EQ(win->shownAt.size(), 1u) << "one victory per level";
  }
}

TEST_F(EndFlowTest, WinPacingCyclesWithTheInterstitialBeforeThePopupOnTheLastWin) {
  // The two values add up to a cycle of three wins: the first two go straight to the popup, the
  // third asks for the interstitial first, and the fourth starts again at 1.
  RemoteConfigController::SetValue("number_win_after_inters", "2");
  RemoteConfigController::SetValue("number_win_before_inters", "1");
  const struct {
    std::int32_t winNumber;
    bool interstitialFirst;
  } wins[] = {{1, false}, {2, false}, {3, true}, {1, false}};
  // ResetStatics is left out on purpose: it would clear the remote values and set winNumber back
  // to 0, and the count has to carry over from win to win. Only the state is restored, because the
  // previous win left it at GameWin.
  for (const auto& w : wins) {
    eng::World::Reset();
    GameState::state = GameState::State::Ingame;
    Build();
    ads->interstitialReady = true;
    // Drops requests made during setup, so the list holds those of this win alone.
    ads->interstitials.clear();
    const double start = eng::Time::UnscaledTime();
    ui->GameWin();
    Until(start, 3.5);
    EXPECT_EQ(PopupController::winNumber, w.winNumber);
    ASSERT_EQ(win->shownAt.size(), 1u);
    if (w.interstitialFirst) {
      EXPECT_EQ(ads->interstitials, std::vector<std::string>{"game_win"});
      EXPECT_NEAR(win->shownAt[0] - start, 2.5 + 0.35, 0.02) << "the popup waits 0.35 s after the request";
    } else {
      EXPECT_TRUE(ads->interstitials.empty()) << "win " << w.winNumber;
      EXPECT_NEAR(win->shownAt[0] - start, 2.5, 0.02);
    }
  }
}

TEST_F(EndFlowTest, RatePromptOnlyWhenARatePopupIsRegistered) {
  eng::Prefs::SetInt("CountLevelRate", 5);
  ui->GameWin();
  Frames(60 * 3);
  EXPECT_EQ(win->shownAt.size(), 1u) << "without a rate popup the win popup shows";

  eng::World::Reset();
  GameState::state = GameState::State::Ingame;
  Build();
  RecordingPopup* rate = Register(*pc, Popup::RATE);
  // Stored values survive the world reset, so the count is written again to give each part the
  // same start.
  eng::Prefs::SetInt("CountLevelRate", 5);
  ui->GameWin();
  Frames(60 * 3);
  EXPECT_EQ(rate->shownAt.size(), 1u);
  EXPECT_TRUE(win->shownAt.empty());
  // Showing the prompt sets the count back, so levels are counted afresh.
  EXPECT_EQ(Settings::GetCountLevelRate(), 0);

  eng::World::Reset();
  GameState::state = GameState::State::Ingame;
  Build();
  rate = Register(*pc, Popup::RATE);
  // Nothing in this test takes the rating back, so this part has to come last.
  Settings::SetValueRate();
  eng::Prefs::SetInt("CountLevelRate", 5);
  ui->GameWin();
  Frames(60 * 3);
  EXPECT_TRUE(rate->shownAt.empty()) << "a rated game is never asked again";
  EXPECT_EQ(win->shownAt.size(), 1u);
}

// The same MOVE_BONUS of -1 adds a second in Pop_The_Top and nothing in Drop_The_Pigs, so the
// longer wait depends on the mode as well as the value.
TEST_F(EndFlowTest, LoseFlowTimings) {
  using Mode = GameManager::ModGame;
  const struct {
    Mode mode;
    std::int32_t moveBonus;
    double loseAfter;
  } cases[] = {
      {Mode::Pop_The_Top, 0, 2.0},
      {Mode::Pop_The_Top, -1, 3.0},   // a pod is still taking a move
      {Mode::Drop_The_Pigs, -1, 2.0},
  };
  for (const auto& c : cases) {
    eng::World::Reset();
    ResetStatics();
    Build();
    // With a video ready the popup opens as soon as the loss wait ends. Without one, an
    // interstitial request and its own wait would be added to the measured time.
    ads->videoReady = true;
    GameManager::modeGame = c.mode;
    GameDefine::MOVE_BONUS = c.moveBonus;
    const double start = eng::Time::UnscaledTime();
    PopupController::CheckGameOver(false);
    // The state changes within the call. Only the popup is delayed.
    EXPECT_EQ(GameState::state, GameState::State::GameOver);
    Until(start, c.loseAfter - 0.03);
    EXPECT_TRUE(lose->shownAt.empty()) << "mode " << static_cast<int>(c.mode);
    Until(start, c.loseAfter + 0.03);
    ASSERT_EQ(lose->shownAt.size(), 1u) << "mode " << static_cast<int>(c.mode);
    EXPECT_FALSE(pc->openLoseAds);
  }
}

// Each step breaks one condition of an unforced loss: no shots, no positive MOVE_BONUS, and the
// state Ingame. The last step forces the loss with four shots left and the state GameWin, and it
// still goes through.
TEST_F(EndFlowTest, GameOverCheckNeedsNoMovesAndPlay) {
  GameDefine::NUMBER_SHOTS = 1;
  PopupController::CheckGameOver(false);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  GameDefine::NUMBER_SHOTS = 0;
  GameDefine::MOVE_BONUS = 1;
  PopupController::CheckGameOver(false);
  EXPECT_EQ(GameState::state, GameState::State::Ingame) << "a bonus-move bubble still in flight keeps play on";
  GameDefine::MOVE_BONUS = 0;
  GameState::state = GameState::State::GameWin;
  PopupController::CheckGameOver(false);
  EXPECT_EQ(GameState::state, GameState::State::GameWin);
  GameDefine::NUMBER_SHOTS = 4;
  PopupController::CheckGameOver(true);
  EXPECT_EQ(GameState::state, GameState::State::GameOver) << "a forced loss ends any state";
  EXPECT_TRUE(pc->forceGameOver);
}

TEST_F(EndFlowTest, LossThatLeftTheGameOverStateOpensNoPopup) {
  ads->videoReady = true;
  PopupController::CheckGameOver(false);
  // Half a second is well inside the 2 s wait, so the loss is under way but its popup is not yet
  // open when the state changes.
  Frames(30);
  GameState::state = GameState::State::Ingame;
  Frames(60 * 3);
  EXPECT_TRUE(lose->shownAt.empty());
}

TEST_F(EndFlowTest, ShowLoseWithAndWithoutARewardedVideo) {
  ads->videoReady = true;
  double start = eng::Time::UnscaledTime();
  // Called directly, ShowLose skips the 2 s that CheckGameOver waits, so only its own timing is
  // measured.
  pc->ShowLose();
  ASSERT_EQ(lose->shownAt.size(), 1u);
  // Exact equality holds because no frame runs between reading the clock and the popup opening.
  EXPECT_EQ(lose->shownAt[0], start) << "the continue offer opens at once";
  EXPECT_TRUE(ads->interstitials.empty());
  EXPECT_FALSE(pc->openLoseAds);

  eng::World::Reset();
  GameState::state = GameState::State::GameOver;
  Build();
  ads->videoReady = false;
  ads->interstitialReady = true;
  start = eng::Time::UnscaledTime();
  pc->ShowLose();
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"game_lose"});
  EXPECT_TRUE(pc->openLoseAds);
  // Brackets the same 0.35 s that a win popup waits after its interstitial request.
  Until(start, 0.33);
  EXPECT_TRUE(lose->shownAt.empty());
  Until(start, 0.37);
  ASSERT_EQ(lose->shownAt.size(), 1u);
}

// The new average weighs the old one by its plays: (average * plays + seconds) / (plays + 1). For
// 2 s after 3 plays averaging 10, that is (30 + 2) / 4 = 8. A result halfway between two whole
// numbers goes to the even one, so 2.5 gives 2 and 3.5 gives 4.
TEST_F(EndFlowTest, PlayDurationAverageRoundsHalvesToEven) {
  const struct {
    double seconds;
    std::int32_t plays, average, expectedAverage;
  } cases[] = {
      {2.5, 0, 0, 2}, {3.5, 0, 0, 4}, {4.0, 1, 3, 4},  // (4 + 3) / 2 = 3.5
      {3.0, 1, 2, 2},                                   // (3 + 2) / 2 = 2.5
      {2.0, 3, 10, 8}, {2.4, 0, 0, 2}, {2.6, 0, 0, 3},
  };
  // Whole quarter-second steps from 0 keep the clock exact.
  eng::Time::Reset();
  // Forty steps bring the clock to 10 s, more than the longest case, so each start time below is
  // positive.
  for (int i = 0; i < 40; ++i) eng::World::Frame(0.25);
  const double now = eng::Time::UnscaledTime();
  for (const auto& c : cases) {
    eng::Prefs::SetInt("timeplayduration", c.plays);
    eng::Prefs::SetInt("durationavg", c.average);
    // The field holds the time play began, not a length. Starts such as 10 - 2.5 are exact in a
    // float, which keeps the halves true halves.
    pc->durationPlay = static_cast<float>(now - c.seconds);
    pc->LogDuration("game_scene_level_win_duration");
    EXPECT_EQ(eng::Prefs::GetInt("durationavg"), c.expectedAverage) << c.seconds << " s after " << c.plays;
    EXPECT_EQ(eng::Prefs::GetInt("timeplayduration"), c.plays + 1);
  }
}

// ---- On the real gameplay scene ----

class EndFlowSceneTest : public LauncherTest {
 protected:
  void SetUp() override {
    // Cleared before the base fixture sets up the scene, so nothing in it starts from values an
    // earlier test stored.
    eng::Prefs::DeleteAll();
    RemoteConfigController::ClearValues();
    PopupController::winNumber = 0;
    LauncherTest::SetUp();
    ads = testing::BuildAdsRig().adapter;
    eng::GameObject::Create("Ads")->AddComponent<QB_AdManager>();
    Frames(testing::SETUP_FRAMES);
    pc = PopupController::instance;
    // A fatal failure in SetUp keeps the test body from running, so tests can use these pointers
    // unchecked.
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(UI::main, nullptr);
    win = Register(*pc, Popup::WIN);
    lose = Register(*pc, Popup::LOSE);
  }
  void TearDown() override {
    Kernel::ResetStatics();
    AdsManager::ResetStatics();
    GameDefine::MOVE_BONUS = 0;
    LauncherTest::TearDown();
    eng::Prefs::DeleteAll();
  }
  // Runs no frame if the time has already passed. The tiny tolerance keeps rounding in the summed
  // frame times from costing one frame more.
  void Until(double from, double seconds) {
    while (eng::Time::UnscaledTime() - from < seconds - 1e-9) Frames(1);
  }
  testing::ScriptedAdapter* ads = nullptr;
  PopupController* pc = nullptr;
  RecordingPopup* win = nullptr;
  RecordingPopup* lose = nullptr;
};

// In a mode other than Piggy_Middle the grid starts to drop in the same call, and the victory
// begins after 2 s instead of 1.
TEST_F(EndFlowSceneTest, WinDropsTheGridAndWaitsTwoSeconds) {
  ASSERT_NE(GameManager::modeGame, GameManager::ModGame::Piggy_Middle);
  const double start = eng::Time::UnscaledTime();
  UI::main->GameWin();
  EXPECT_TRUE(map->dropAll);
  Until(start, 1.9);
  EXPECT_FALSE(pc->gameWin);
  Until(start, 2.05);
  EXPECT_TRUE(pc->gameWin);
  EXPECT_FALSE(bullet->gameObject().ActiveSelf()) << "the launcher is put away for the end";
}

struct BonusCase {
  std::int32_t moves;
  // A gap instead of a fixed gold score, because the scene's score at the start is read, not
  // assumed.
  std::int32_t lack;  // what the score lacks of the gold score
  std::int32_t expectedPerBall;
};

class BonusBubblesTest : public EndFlowSceneTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusBubblesTest, MovesLeftFlyAsScoringBubbles) {
  const BonusCase c = GetParam();
  // A mode that drops nothing, so that only the bonus bubbles score.
  GameManager::modeGame = GameManager::ModGame::Piggy_Middle;
  HandleTop* hud = HandleTop::handleTop;
  ASSERT_NE(hud, nullptr);
  const std::int32_t scoreBefore = hud->score;
  GameDefine::GOLD_SCORE = scoreBefore + c.lack;
  GameDefine::NUMBER_SHOTS = c.moves;
  const double start = eng::Time::UnscaledTime();
  UI::main->GameWin();
  // Just past the start of the victory at 1 s: timeTotal must already hold the number of moves
  // that will fly.
  Until(start, 1.02);
  ASSERT_TRUE(pc->gameWin);
  EXPECT_EQ(pc->timeTotal, c.moves);
  EXPECT_EQ(pc->scorePerBall, c.expectedPerBall);
  const int ballWin = eng::Layers::NameToLayer(PopupController::BALL_WIN_LAYER);
  EXPECT_EQ(pc->ballLayer, ballWin);

  // A few bubbles are out: real bodies on their own layer, pushed up from the launcher.
  Until(start, 1.2);
  std::vector<Item*> flying;
  for (Item* item : AllInScene<Item>()) {
    // The search also returns inactive items, so being active and on the win layer together mark a
    // bubble in flight.
    if (item->gameObject().ActiveSelf() && item->gameObject().Layer() == ballWin) flying.push_back(item);
  }
  ASSERT_FALSE(flying.empty());
  for (Item* item : flying) {
    Collider* collider = item->collider.Get();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->dynamicBody);
    // The push ranges from -550 to 495 sideways and from 825 to 1045 upwards, so every bubble
    // rises more than it drifts.
    EXPECT_GE(collider->lastPush.x, -10 * 55.0f);
    EXPECT_LE(collider->lastPush.x, 9 * 55.0f);
    EXPECT_GE(collider->lastPush.y, 15 * 55.0f);
    EXPECT_LE(collider->lastPush.y, 19 * 55.0f);
    EXPECT_GT(item->Pos().y, gun->gunPos.y) << "pushed upwards";
  }

  // T = 0.25 + 0.05 * moves; the win popup 1.5 s after that.
  const double popupAt = 1.0 + 0.25 + 0.05 * c.moves + 1.5;
  // For 12 moves the popup is due at 3.35 s, for 9 moves at 3.2 s.
  Until(start, popupAt - 0.03);
  EXPECT_TRUE(win->shownAt.empty());
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0) << "each bubble took one move";
  // 12 bubbles at 84 give 1008, just over the missing 1000. 9 bubbles at 50 give 450 and stay
  // below gold.
  EXPECT_EQ(hud->score - scoreBefore, c.moves * c.expectedPerBall) << "every bubble popped with its score";
  Until(start, popupAt + 0.03);
  EXPECT_EQ(win->shownAt.size(), 1u);
  EXPECT_FALSE(hud->numberShot.Get()->ActiveSelf());
}

// One case on each side of the 10-bubble limit, with the same gap to gold.
INSTANTIATE_TEST_SUITE_P(MovesLeft, BonusBubblesTest,
                         ::testing::Values(BonusCase{12, 1000, 84}, BonusCase{9, 1000, 50}),
                         [](const auto& info) { return std::to_string(info.param.moves) + "_moves_left"; });

TEST_F(EndFlowSceneTest, ContinueOnceThenASecondLossOffersNoContinue) {
  ads->videoReady = true;
  ads->interstitialReady = true;
  GameDefine::NUMBER_SHOTS = 0;
  double start = eng::Time::UnscaledTime();
  PopupController::CheckGameOver(false);
  ASSERT_EQ(GameState::state, GameState::State::GameOver);
  Until(start, 2.05);
  ASSERT_EQ(lose->shownAt.size(), 1u);
  EXPECT_TRUE(ads->interstitials.empty());

  // The reward arrives twice (the popup's hook and the ad dispatch): one continue. The lose popup's hook
  // marks the continue used before it runs it.
  start = eng::Time::UnscaledTime();
  // Set by hand in place of the lose popup's hook. It also decides the second loss below, where
  // the continue is no longer offered.
  map->getRetryReward = true;
  pc->RewardOutOfMove();
  pc->RewardOutOfMove();
  EXPECT_EQ(lose->hides, 1);
  // The effect starts 0.65 s after the reward, and the moves arrive 2 s after that.
  Until(start, 0.7);
  eng::GameObject* effect = nullptr;
  for (MoveBonusCtr* fx : AllInScene<MoveBonusCtr>())
    if (fx->gameObject().ActiveSelf()) effect = &fx->gameObject();
  ASSERT_NE(effect, nullptr) << "the extra-moves effect plays";
  Until(start, 0.65 + 1.95);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0);
  EXPECT_EQ(GameState::state, GameState::State::GameOver);
  Until(start, 0.65 + 2.05);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 10);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  EXPECT_FALSE(effect->ActiveSelf()) << "the effect went back to the pool";
  // Uses up the ten moves by hand, so the next check finds a loss again.
  GameDefine::NUMBER_SHOTS = 0;
  GameState::state = GameState::State::Ingame;
  start = eng::Time::UnscaledTime();
  PopupController::CheckGameOver(false);
  Until(start, 2.05);
  // The video is still ready, yet the interstitial is requested, because the continue has been
  // used.
  EXPECT_EQ(ads->interstitials, std::vector<std::string>{"game_lose"});
  EXPECT_TRUE(pc->openLoseAds);
  // Still only the first opening: the second popup is due at 2 + 0.35 s, so it is looked for at
  // 2.4 s.
  EXPECT_EQ(lose->shownAt.size(), 1u);
  Until(start, 2.4);
  EXPECT_EQ(lose->shownAt.size(), 2u);
}

// The handler that scene data may bind: five moves with the counter white again, a Rainbow bullet, and the
// out-of-moves popup's animation sent out.
TEST_F(EndFlowSceneTest, RewardHandlerResumesWithFiveWhiteMovesAndARainbow) {
  auto* oom = pc->GetPopup<UIPopupOutOfMove>(Popup::OOM);
  ASSERT_NE(oom, nullptr);
  GameDefine::NUMBER_SHOTS = 4;
  // Takes the counter from 4 to 3, and the next call takes it to 0. The frames after them let the
  // blink finish on its last colour.
  gun->UpdateMove(-1);  // the low-moves mark: the counter blinks and ends red
  gun->UpdateMove(-3);
  Frames(90);
  ASSERT_EQ(GameDefine::NUMBER_SHOTS, 0);
  // Without this check the later test for white would pass even if the counter had never changed
  // colour.
  ASSERT_NE(gun->counterColor.g, 1.0f) << "the counter is red";
  GameState::state = GameState::State::GameOver;
  const double start = eng::Time::UnscaledTime();
  pc->Reward();
  EXPECT_EQ(oom->lastTrigger, "hideoutofmove");
  // The wait is read from the controller, so the test follows its setting. Play resumes only after
  // the popup has had that time to leave.
  Until(start, pc->timeHidePopup + 0.05);
  EXPECT_EQ(GameState::state, GameState::State::Ingame);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 5);
  EXPECT_EQ(gun->counterColor.g, 1.0f) << "white again";
  EXPECT_EQ(bullet->type, Bunllet::Type::Rainbow);
}

}  // namespace
}  // namespace game
