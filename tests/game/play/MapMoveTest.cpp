// The grid scroller: row steps (1.5 row heights for the first up and the last down), step durations, the
// single running chain, and the opening pan with the banner that follows it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/CameraControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/MapMove.h"
#include "game/screens/PopupController.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// The fixture wires a MapMove to a disabled Map, a camera and inactive UI objects, so each test
// drives scrolling by setting spaceMove and running frames. A negative spaceMove asks for rows up,
// a positive one for rows down.
class MapMoveTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    savedMode = GameManager::mode;
    savedModeGame = GameManager::modeGame;
    // About 0.866, the row spacing of hexagonally packed bubbles one unit wide. Expected heights
    // are multiples of it through Rh().
    GameDefine::ROW_HEIGHT = 0.5f * std::sqrt(3.0f);
    // Starting level with the screen top lets a test check that MAP_TOP shifts by exactly mapY.
    GameDefine::MAP_TOP = GameDefine::SCREEN_TOP;
    GameManager::mode = 0;
    GameManager::modeGame = GameManager::ModGame::Pop_The_Top;
    auto* gridObj = eng::GameObject::Create("Map");
    map = gridObj->AddComponent<Map>();
    // No level is built: the grid must not start one by itself.
    map->SetEnabled(false);
    move = gridObj->AddComponent<MapMove>();
    move->map = map;
    move->minDuration = 0.1f;
    move->maxDuration = 0.3f;
    camObj = eng::GameObject::Create("Camera");
    camObj->transform().SetPosition({5.5f, 4.6f, -10});
    map->cameraControl = camObj->AddComponent<CameraControl>();
    popups = eng::GameObject::Create("Popups")->AddComponent<PopupController>();
    counter = eng::GameObject::Create("Counter");
    // The counter and the bottom object start inactive, so finding one active later proves that
    // the opening sequence switched it on.
    counter->SetActive(false);
    move->numberCounter = counter;
    bottom = eng::GameObject::Create("Bottom");
    bottom->SetActive(false);
    move->Bottom_Top_Clock = bottom;
  }
  void TearDown() override {
    // These are statics that outlive the test, so a mode set by one test would otherwise leak into
    // the next.
    GameManager::mode = savedMode;
    GameManager::modeGame = savedModeGame;
    GameDefine::MAP_TOP = 0;
    WorldTest::TearDown();
  }
  float Rh() const { return GameDefine::ROW_HEIGHT; }
  float RootY() const { return move->transform().Position().y; }

  Map* map = nullptr;
  MapMove* move = nullptr;
  eng::GameObject* camObj = nullptr;
  eng::GameObject* counter = nullptr;
  eng::GameObject* bottom = nullptr;
  PopupController* popups = nullptr;
  std::int32_t savedMode = 0;
  GameManager::ModGame savedModeGame = GameManager::ModGame::Pop_The_Top;
};

TEST_F(MapMoveTest, StepDurationShrinksWithTheRowsToScroll) {
  struct Case {
    std::int32_t space;
    float seconds;
  };
  // The expected values fit maxDuration less 0.05 s per row, ignoring the sign and never going
  // under minDuration: 2 rows give 0.3 - 0.1 = 0.2 s, while 9 rows would go negative and stay at
  // 0.1 s.
  for (const Case& c : {Case{1, 0.25f}, Case{-1, 0.25f}, Case{2, 0.2f}, Case{-4, 0.1f}, Case{9, 0.1f}, Case{0, 0.3f}}) {
    move->spaceMove = c.space;
    EXPECT_NEAR(move->StepDuration(), c.seconds, 1e-5f) << c.space << " rows";
  }
}

TEST_F(MapMoveTest, ScrollsUpByRowsWithALongerFirstStep) {
  move->spaceMove = -3;
  move->CheckMoveMap(false, 0);
  EXPECT_TRUE(move->movingMap);
  EXPECT_NEAR(move->mapY, 1.5f * Rh(), 1e-5f) << "mapY jumps to the step's target at its start";
  // Two seconds is ample for three steps of at most 0.3 s each. They cover 1.5 + 1 + 1 = 3.5 row
  // heights, while spaceMove counts from -3 back to 0 and moveCount up to 3.
  Frames(120);
  EXPECT_FALSE(move->movingMap);
  EXPECT_EQ(move->spaceMove, 0);
  EXPECT_EQ(move->moveCount, 3);
  EXPECT_NEAR(move->mapY, 3.5f * Rh(), 1e-4f);
  EXPECT_NEAR(RootY(), move->mapY, 1e-4f);
  EXPECT_NEAR(GameDefine::MAP_TOP - move->mapY, GameDefine::SCREEN_TOP, 1e-4f);
}

TEST_F(MapMoveTest, ScrollsBackDownNeverBelowTheRestPosition) {
  move->spaceMove = -2;
  move->CheckMoveMap(false, 0);
  Frames(60);
  ASSERT_EQ(move->moveCount, 2);
  // Only the two scrolled rows can be undone: 1 + 1.5 row heights cancel the 2.5 scrolled up, and
  // the three unused rows stay in spaceMove.
  move->spaceMove = 5;  // rows cleared: more room than was scrolled
  move->CheckMoveMap(false, 0);
  Frames(60);
  EXPECT_EQ(move->moveCount, 0);
  EXPECT_EQ(move->spaceMove, 3);
  EXPECT_NEAR(move->mapY, 0.0f, 1e-4f);
  EXPECT_NEAR(RootY(), 0.0f, 1e-4f);
  // At the rest position even a direct MoveDown must not start a step.
  move->MoveDown(0.1f);
  EXPECT_FALSE(move->movingMap);
}

TEST_F(MapMoveTest, AStepTakesItsDuration) {
  move->spaceMove = -1;
  move->CheckMoveMap(true, 0.5f);
  // The step is given 0.5 s, so 15 frames are half of it and half of the 1.5 row heights. The next
  // 16 frames take it just past its end.
  Frames(15);
  EXPECT_TRUE(move->movingMap);
  EXPECT_NEAR(RootY(), 0.75f * Rh(), 0.05f) << "halfway";
  Frames(16);
  EXPECT_FALSE(move->movingMap);
}

TEST_F(MapMoveTest, ARequestDuringAChainStartsNoSecondChain) {
  move->spaceMove = -2;
  move->CheckMoveMap(false, 0);
  // Three frames (0.05 s) fall inside the first 0.2 s step. That step is already counted in
  // moveCount, so a value of 1 after both extra requests shows that neither began another one.
  Frames(3);
  move->CheckMoveMap(false, 0);
  move->MoveUp(0.1f);
  EXPECT_EQ(move->moveCount, 1);
  Frames(60);
  EXPECT_EQ(move->moveCount, 2);
  EXPECT_EQ(move->spaceMove, 0);
  EXPECT_NEAR(move->mapY, 2.5f * Rh(), 1e-4f);
}

TEST_F(MapMoveTest, NoPanWhenTheGridFitsAndTheBannerFollowsAQuarterSecondLater) {
  move->spaceMove = 0;
  move->CheckFirstMove();
  EXPECT_TRUE(move->firstMoveDone);
  EXPECT_TRUE(bottom->ActiveSelf());
  // The banner is due after 15 frames, so the checks at 14 and 16 frames bracket it.
  Frames(14);
  EXPECT_EQ(popups->startGameShown, 0);
  Frames(2);
  EXPECT_EQ(popups->startGameShown, 1);
  EXPECT_TRUE(counter->ActiveSelf());
}

TEST_F(MapMoveTest, OpeningPanShowsTheTopThenGlidesBack) {
  move->spaceMove = -1;
  move->CheckFirstMove();
  EXPECT_TRUE(move->panPending);
  // On the first frame grid and camera jump up by the same distance, so the view of the grid does
  // not change yet. Only the later glide of the camera back down reveals the scroll.
  Frames(1);
  const float d = 1.5f * Rh();
  EXPECT_NEAR(move->mapY, d, 1e-5f);
  EXPECT_NEAR(RootY(), d, 1e-5f);
  EXPECT_NEAR(camObj->transform().Position().y, 4.6f + d, 1e-5f);
  Frames(59);  // the 1 s hold
  EXPECT_NEAR(camObj->transform().Position().y, 4.6f + d, 1e-5f);
  // |d| / 30 is below the 0.5 s floor: the glide takes 0.5 s.
  Frames(29);
  EXPECT_FALSE(move->firstMoveDone);
  Frames(4);
  EXPECT_TRUE(move->firstMoveDone);
  EXPECT_NEAR(camObj->transform().Position().y, 4.6f, 1e-4f);
  EXPECT_NEAR(RootY(), d, 1e-5f) << "the grid stays scrolled; the camera came back";
  EXPECT_EQ(move->moveCount, 1);
  EXPECT_EQ(move->spaceMove, 0);
  Frames(16);
  EXPECT_EQ(popups->startGameShown, 1);
}

TEST_F(MapMoveTest, LongPanGlideIsCappedAtOneSecond) {
  move->spaceMove = -40;
  move->CheckFirstMove();
  // The distance is 40.5 * 0.866, about 35.1, and divided by 30 it would give a glide of 1.17 s.
  // Being finished by frame 123 is possible only with the cap, as the uncapped glide would run to
  // about frame 131.
  Frames(61 + 58);
  EXPECT_FALSE(move->firstMoveDone);
  Frames(4);
  EXPECT_TRUE(move->firstMoveDone);
  EXPECT_NEAR(move->mapY, 40.5f * Rh(), 1e-3f);
}

TEST_F(MapMoveTest, CentreModeHasNoPanButStillOpens) {
  GameManager::mode = 5;
  GameManager::modeGame = GameManager::ModGame::Piggy_Middle;
  // Three rows are requested on purpose: in the top mode this would pan, so an unchanged mapY
  // shows that the mode decides.
  move->spaceMove = -3;
  move->CheckFirstMove();
  EXPECT_TRUE(move->firstMoveDone);
  EXPECT_EQ(move->mapY, 0.0f);
  Frames(16);
  EXPECT_EQ(popups->startGameShown, 1);
}

TEST_F(MapMoveTest, ClockModeKeepsTheMoveCounterHidden) {
  GameManager::mode = 1;
  GameManager::modeGame = GameManager::ModGame::Beat_The_Clock;
  move->CheckFirstMove();
  // Twenty frames pass the quarter-second banner delay, so the counter is checked after the moment
  // at which the other mode shows it.
  Frames(20);
  EXPECT_EQ(popups->startGameShown, 1);
  EXPECT_FALSE(counter->ActiveSelf());
}

}  // namespace
}  // namespace game
