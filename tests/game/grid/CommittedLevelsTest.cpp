#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameManager.h"
#include "game/grid/MapData.h"

using game::GameManager;
using game::MapData;
using Mode = GameManager::ModGame;

namespace {

// Every packed level must read cleanly and be playable: a mode the reader produces, moves, three ascending
// star scores, every cell inside the grid and known to the item-data table, and the objective present.
TEST(CommittedLevelsTest, EveryLevelIsWellFormed) {
  auto rows = game::SpriteManager::LoadTable();
  ASSERT_TRUE(rows.has_value());
  std::set<int> codes;
  for (const game::ItemsData& d : *rows) codes.insert(d.ID);

  ASSERT_TRUE(MapData::LoadMap());
  const std::size_t count = MapData::levelNums.size();
  ASSERT_GE(count, 30u);
  ASSERT_EQ(MapData::gameObjectives.size(), count);
  EXPECT_FALSE(eng::Resources::Exists(MapData::LevelPath(static_cast<int>(count))));

  std::set<Mode> modes;
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_EQ(MapData::levelNums[i], static_cast<int>(i + 1));
    eng::LogCapture log;
    auto level = MapData::GetMapBubbleShooter(static_cast<int>(i));
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const Mode mode = GameManager::modeGame;
    modes.insert(mode);
    EXPECT_EQ(static_cast<int>(mode), MapData::gameObjectives[i]);
    EXPECT_TRUE(mode == Mode::Pop_The_Top || mode == Mode::Drop_The_Pigs || mode == Mode::Free_The_Nestlings ||
                mode == Mode::Piggy_Middle);
    if (i < 10) {
      EXPECT_EQ(mode, Mode::Pop_The_Top);
    }
    EXPECT_EQ(level->id_level, static_cast<int>(i + 1));
    EXPECT_GT(level->steps_num, 0);
    ASSERT_EQ(level->targetScores.size(), 3u);
    EXPECT_GT(level->targetScores[0], 0);
    EXPECT_LT(level->targetScores[0], level->targetScores[1]);
    EXPECT_LT(level->targetScores[1], level->targetScores[2]);
    EXPECT_GT(level->countTarget, 0);

    ASSERT_EQ(level->bubbles.size(), static_cast<std::size_t>(level->row));
    int cells = 0, pigs = 0, nestlings = 0, centres = 0;
    for (int r = 0; r < level->row; ++r) {
      ASSERT_EQ(level->bubbles[r].size(), 11u);
      for (int c = 0; c < 11; ++c) {
        const int code = level->bubbles[r][c];
        if (code == 0) continue;
        ++cells;
        EXPECT_TRUE(codes.count(code)) << "code " << code << " at " << r << "," << c;
        // Odd rows sit half a cell right: their last cell would stand in the wall outside the rotating mode.
        if (mode != Mode::Piggy_Middle && r % 2 == 1) {
          EXPECT_NE(c, 10) << "row " << r;
        }
        // Every freed creature counts towards the objective: small pigs of one, three and seven cells; nestlings
        // alone and in cages of three and seven, and the coloured creatures (codes 10-16).
        pigs += code == 65 || code == 98 || code == 99;
        nestlings += code == 21 || code == 22 || code == 24 || (code >= 10 && code <= 16);
        centres += code == 9;
      }
    }
    EXPECT_GT(cells, 0);
    if (mode == Mode::Pop_The_Top) {
      int top = 0;
      for (int v : level->bubbles[0]) top += v != 0;
      EXPECT_EQ(level->countTarget, top);
    }
    if (mode == Mode::Drop_The_Pigs) {
      EXPECT_EQ(level->countTarget, pigs);
    }
    if (mode == Mode::Free_The_Nestlings) {
      EXPECT_EQ(level->countTarget, nestlings);
    }
    if (mode == Mode::Piggy_Middle) {
      EXPECT_EQ(centres, 1);
      EXPECT_EQ(level->countTarget, 1);
    }
  }
  EXPECT_EQ(modes.size(), 4u);
  GameManager::modeGame = Mode::Pop_The_Top;
}

// The level set holds every cell kind of the item-data table at least once, so every kind is met in play;
// only the two reference markers are left out, as insertion never makes a cell for them.
TEST(CommittedLevelsTest, TheLevelSetHoldsEveryCellKind) {
  auto rows = game::SpriteManager::LoadTable();
  ASSERT_TRUE(rows.has_value());
  ASSERT_TRUE(MapData::LoadMap());
  std::set<int> used;
  for (std::size_t i = 0; i < MapData::levelNums.size(); ++i) {
    auto level = MapData::GetMapBubbleShooter(static_cast<int>(i));
    ASSERT_TRUE(level.has_value());
    for (const auto& row : level->bubbles) used.insert(row.begin(), row.end());
  }
  for (const game::ItemsData& d : *rows) {
    if (d.type == game::TypeItem::IceRef || d.type == game::TypeItem::TriangleWallRef) continue;
    EXPECT_TRUE(used.count(d.ID)) << game::TypeItemName(d.type) << " (code " << d.ID << ") is in no level";
  }
  GameManager::modeGame = Mode::Pop_The_Top;
}

}  // namespace
