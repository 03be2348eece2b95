#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/grid/MapData.h"
#include "game/screens/MapHandle.h"
#include "tests/game/grid/MapFixture.h"

using game::GameDefine;
using game::TypeItem;
using game::Vec2;

namespace {

// A level file: cells as {"id", "x", "y"} with "y" counting rows from 1 (file ids 0 and 7 are exchanged).
std::string LevelFile(const std::string& target, const std::string& cells) {
  return "{\"id\": 7, \"steps_num\": 25, \"target_bubbles\": {\"" + target +
         "\": 4}, \"target_scores\": [100, 200, 300], \"bubbles\": [" + cells + "]}";
}

std::string Cell(int id, int x, int y) {
  return "{\"id\": " + std::to_string(id) + ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
}

class MapStartTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    eng::Random::SetGlobalSeed(11);
    eng::Prefs::SetInt("level", 7);
  }
  void TearDown() override {
    eng::Resources::ClearProvided();
    eng::Prefs::DeleteKey("level");
    game::Map::minusLive = nullptr;
    MapTest::TearDown();
  }
  void Provide(const std::string& text) { eng::Resources::Provide("leveldragon/level_6", std::string_view(text)); }
};

}  // namespace

TEST_F(MapStartTest, LevelSevenBuildsItsFileWithASpareRowAndTheLastRowsColour) {
  // Nine rows; the last holds red (3), a double blue (89) and a stone (25), left to right.
  std::string cells = Cell(3, 0, 1) + "," + Cell(2, 5, 4);
  cells += "," + Cell(3, 2, 9) + "," + Cell(89, 3, 9) + "," + Cell(25, 4, 9);
  Provide(LevelFile("type_4", cells));
  ASSERT_TRUE(map->StartLevel());
  EXPECT_TRUE(map->LevelLoaded());
  EXPECT_EQ(map->mapID, 7);
  EXPECT_EQ(map->row, 10);
  EXPECT_EQ(map->col, 11);
  EXPECT_EQ(GameDefine::ROW, 10);
  EXPECT_TRUE(map->IsEmptyRow(9));
  EXPECT_EQ(map->minRow, 8);
  EXPECT_EQ(map->At(8, 3)->type, TypeItem::Double_blue_1);
  EXPECT_EQ(map->At(3, 5)->type, TypeItem::green);
  EXPECT_EQ(map->startColour, TypeItem::blue_1);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 25);
  EXPECT_EQ(GameDefine::GOLD_SCORE, 300);
  EXPECT_EQ(GameDefine::BRONZE_SCORE, 100);
  EXPECT_EQ(move->spaceMove, 10 - 9);
  EXPECT_TRUE(move->firstMoveDone);
  EXPECT_FLOAT_EQ(map->triangleEdge1[0].y, -1.2f);
  ASSERT_NE(map->realCenterMap, nullptr);
  EXPECT_EQ(map->realCenterMap->Name(), "RealCenterMap");
  // The layout: rows ROW_HEIGHT apart from MAP_TOP, odd rows half a cell right.
  EXPECT_FLOAT_EQ(map->LocalPos[0][0].x, 0.5f);
  EXPECT_FLOAT_EQ(map->LocalPos[1][0].x, 1.0f);
  EXPECT_FLOAT_EQ(map->LocalPos[2][3].y, GameDefine::SCREEN_TOP - 2 * 0.8660254f);
}

TEST_F(MapStartTest, SpaceToMoveCountsTheRowsBelowTheLowestCell) {
  Provide(LevelFile("type_4", Cell(3, 0, 13)));  // lowest cell in row 12
  ASSERT_TRUE(map->StartLevel());
  EXPECT_EQ(map->GetSpaceToMove(), -3);
  EXPECT_TRUE(move->panPending);
  Provide(LevelFile("type_4", Cell(3, 0, 5) + "," + Cell(7, 0, 9)));  // lowest cell in row 4; id 7 is empty
  ASSERT_TRUE(map->StartLevel());
  EXPECT_EQ(map->GetSpaceToMove(), 5);
}

TEST_F(MapStartTest, RandomCodesResolveToColoursOfTheLevel) {
  Provide(LevelFile("type_4", Cell(2, 0, 1) + "," + Cell(12, 1, 1) + "," + Cell(171, 2, 1) + "," + Cell(171, 3, 2)));
  ASSERT_TRUE(map->StartLevel());
  EXPECT_EQ(map->bubbles[0][2], 2);
  EXPECT_EQ(map->bubbles[1][3], 2);
  EXPECT_EQ(map->At(1, 3)->type, TypeItem::green);
}

TEST_F(MapStartTest, ALevelThatCannotLoadLeavesNoGrid) {
  eng::LogCapture log;
  Provide("{\"id\": 7, \"bubbles\": [");  // not JSON
  ASSERT_FALSE(map->StartLevel());
  EXPECT_FALSE(map->LevelLoaded());
  EXPECT_EQ(map->row, 0);
  EXPECT_TRUE(log.Contains("Level 7 failed to load"));

  // The centre mode needs the reference cell (5, 4): a three-row centre level fails instead.
  Provide(LevelFile("type_2", Cell(9, 4, 3)));
  ASSERT_FALSE(map->StartLevel());
  EXPECT_TRUE(log.Contains("centre-mode grid needs at least 6 rows"));
  EXPECT_EQ(created, 0);
}

// The level played is the stored one whenever its file is there, wherever it stands among the others (here
// far past the shipped ones, with none between). A stored level with no file (a store from a build with more
// levels, or an edited one) fails like a broken level, and the store keeps it.
TEST_F(MapStartTest, TheStoredLevelIsPlayedWhenItsFileIsThereAndKeptWhenNot) {
  game::MapHandle::ResetLastLevel();
  const std::int32_t last = game::MapHandle::LastLevel();
  ASSERT_LT(last + 10, GameDefine::MAX_LEVEL);
  const std::int32_t far = last + 10;
  eng::Resources::Provide(game::MapData::LevelPath(far - 1), LevelFile("type_4", Cell(3, 0, 1)));
  eng::Prefs::SetInt("level", far);
  ASSERT_TRUE(map->StartLevel());
  EXPECT_EQ(map->mapID, far);
  EXPECT_NE(map->At(0, 0), nullptr) << "the far level's own grid";
  EXPECT_EQ(eng::Prefs::GetInt("level"), far);

  for (const std::int32_t stored : {last + 1, far + 1, GameDefine::MAX_LEVEL, std::numeric_limits<std::int32_t>::max()}) {
    eng::Prefs::SetInt("level", stored);
    EXPECT_FALSE(map->StartLevel()) << stored;
    EXPECT_FALSE(map->LevelLoaded()) << stored;
    EXPECT_EQ(eng::Prefs::GetInt("level"), stored) << "the store keeps its level";
  }
}

// A level whose file never loaded was never played: the app quitting while the game goes back to the map
// costs no life.
TEST_F(MapStartTest, QuittingALevelThatFailedToLoadChargesNothing) {
  int lives = 0;
  game::Map::minusLive = [&lives] { ++lives; };
  Provide("not a level");
  ASSERT_FALSE(map->StartLevel());
  game::GameState::state = game::GameState::State::Waiting;
  eng::World::SendQuit();
  EXPECT_EQ(lives, 0);
}

TEST_F(MapStartTest, QuittingChargesOneLifeUnlessWon) {
  int lives = 0;
  game::Map::minusLive = [&lives] { ++lives; };
  Provide(LevelFile("type_4", Cell(3, 0, 1)));
  ASSERT_TRUE(map->StartLevel());
  game::GameState::state = game::GameState::State::Waiting;  // the level banner still shows
  eng::World::SendQuit();
  EXPECT_EQ(lives, 1);
  eng::World::SendQuit();
  EXPECT_EQ(lives, 1) << "one life per level";

  ASSERT_TRUE(map->StartLevel());  // a new level may charge again
  game::GameState::state = game::GameState::State::Ingame;
  EXPECT_TRUE(map->ChargeLevelLife());  // e.g. the quit popup charged it
  eng::World::SendQuit();
  EXPECT_EQ(lives, 2) << "the quit after it charges nothing";

  ASSERT_TRUE(map->StartLevel());
  game::GameState::state = game::GameState::State::GameWin;
  eng::World::SendQuit();
  EXPECT_EQ(lives, 2) << "quitting after the win costs nothing";
}

TEST_F(MapTest, GrowthOnEverySideKeepsWorldPositions) {
  Build(6);
  game::GameManager::mode = 5;
  map->mapCenter = {3, 4};
  game::Item* ice = Place(TypeItem::Ice3, 2, 4);
  game::Item* seven = Place(TypeItem::C7B_red, 3, 8);
  const eng::Vec2 iceAt = map->GetWorldPos(2, 4);
  const eng::Vec2 sevenAt = map->GetWorldPos(3, 8);

  Place(TypeItem::red, 0, 0);  // row 0 and column 0 occupied
  map->CheckExtendGrid();      // two rows on top
  EXPECT_EQ(map->row, 8);
  EXPECT_EQ(map->mapCenter, Vec2(5, 4));
  EXPECT_EQ(ice->row, 4);
  map->CheckExtendGrid();  // row 0 is empty now: a column on the left
  EXPECT_EQ(map->col, 12);
  EXPECT_EQ(map->mapCenter, Vec2(5, 5));
  EXPECT_EQ(ice->col, 5);  // renamed once, although it covers three cells
  EXPECT_EQ(seven->row, 5);
  EXPECT_EQ(seven->col, 9);
  for (const eng::Vec2& expected : {iceAt}) {
    const eng::Vec2 now = map->GetWorldPos(ice->row, ice->col);
    EXPECT_FLOAT_EQ(now.x, expected.x);
    EXPECT_FLOAT_EQ(now.y, expected.y);
  }
  EXPECT_FLOAT_EQ(map->GetWorldPos(5, 9).x, sevenAt.x);
  EXPECT_FLOAT_EQ(map->GetWorldPos(5, 9).y, sevenAt.y);
  EXPECT_EQ(map->At(4, 4), ice);
  EXPECT_EQ(map->At(4, 6), ice);

  // The last row and column 0 at once: a bottom row only.
  Place(TypeItem::red, 7, 0);
  map->CheckExtendGrid();
  EXPECT_EQ(map->row, 9);
  EXPECT_EQ(map->col, 12);
  // The new row lies under the old ones, column for column, so each new cell maps back to itself.
  for (std::int32_t j = 0; j < map->col; ++j) EXPECT_EQ(map->WorldToCell(map->GetWorldPos(8, j)), Vec2(8, j));
  EXPECT_FLOAT_EQ(map->LocalPos[8][1].x, map->LocalPos[6][1].x);

  // A cell in the last column: a column on the right.
  map->Remove(7, 0, true);
  map->Remove(2, 1, true);  // the red placed at (0, 0), now at (2, 1)
  Place(TypeItem::red, 6, 11);
  map->CheckExtendGrid();
  EXPECT_EQ(map->col, 13);
  EXPECT_FLOAT_EQ(map->LocalPos[6][12].x, map->LocalPos[6][11].x + 1.0f);
}

TEST_F(MapTest, ScrollingModesOnlyGrowAtTheBottomAndTrackThePendingScroll) {
  Build(6);
  game::GameManager::mode = 0;
  Place(TypeItem::red, 0, 0);
  map->CheckExtendGrid();
  EXPECT_EQ(map->row, 6);  // row 0 does not grow the grid here
  Place(TypeItem::red, 5, 3);
  map->CheckExtendGrid();
  EXPECT_EQ(map->row, 7);
  map->minRow = 5;
  move->spaceMove = 0;
  map->Remove(5, 3, true);
  map->CheckSpace();  // the lowest row is now 0: five rows cleared
  EXPECT_EQ(move->spaceMove, 5);
  EXPECT_EQ(map->minRow, 0);
}

TEST_F(MapStartTest, MovesStillInTransitFromTheLastLevelDoNotLockTheNewOne) {
  Provide(LevelFile("type_4", Cell(3, 0, 1)));
  GameDefine::MOVE_BONUS = -2;  // a pod's bubbles were flying when the last level was left
  ASSERT_TRUE(map->StartLevel());
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
}

// The level build gives the colour changers and group bubbles colours still on the board before the first
// shot: a level whose only plain colour is blue turns its red group bubble blue.
TEST_F(MapStartTest, TheLevelBuildRecoloursTheGroupBubbleToTheOneColourLeft) {
  Provide(LevelFile("type_4", Cell(0, 0, 1) + "," + Cell(0, 1, 1) + "," + Cell(125, 4, 2) + "," + Cell(114, 8, 4)));
  ASSERT_TRUE(map->StartLevel());
  ASSERT_NE(map->At(1, 4), nullptr);
  EXPECT_EQ(map->At(1, 4)->type, TypeItem::C3B_blue_1);
  EXPECT_EQ(map->At(2, 5), map->At(1, 4)) << "the footprint keeps its object";
  EXPECT_EQ(map->At(3, 8)->changeBubbleType, TypeItem::blue_1);
}
