#pragma once
// A gameplay-free grid for tests: the shipped item-data table, a Map on its own object whose cell objects
// are plain Items created on demand, and the grid statics saved and restored around each test. No frame is
// run, so no component starts by itself.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/MapMove.h"
#include "tests/support/WorldFixture.h"

class MapTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The grid's pickers (clouds, dust, added bubbles, meteors, flowers) draw from the global source; a
    // fixture that needs other draws reseeds after this.
    eng::Random::Global().Seed(17);
    savedMode = game::GameManager::mode;
    savedModeGame = game::GameManager::modeGame;
    savedState = game::GameState::state;
    auto table = game::SpriteManager::LoadTable();
    ASSERT_TRUE(table.has_value());
    sprites = eng::GameObject::Create("Sprites")->AddComponent<game::SpriteManager>();
    sprites->spriteData = *table;
    ASSERT_TRUE(sprites->Setup());
    mapObject = eng::GameObject::Create("Map");
    map = mapObject->AddComponent<game::Map>();
    move = mapObject->AddComponent<game::MapMove>();
    map->sprites = sprites;
    map->move = move;
    map->itemSource = [this](std::int32_t ID, bool) {
      eng::GameObject* cell = eng::GameObject::Create("Cell", mapObject);
      auto* item = cell->AddComponent<game::Item>();
      item->SetSpriteData(sprites->GetData(ID));
      ++created;
      madeCells.push_back(item);
      return item;
    };
    game::GameManager::mode = 0;
    game::GameManager::modeGame = game::GameManager::ModGame::Pop_The_Top;
  }

  void TearDown() override {
    game::GameManager::mode = savedMode;
    game::GameManager::modeGame = savedModeGame;
    game::GameState::state = savedState;
    game::GameDefine::MAP_TOP = 0;
    game::GameDefine::MAP_LEFT = 0;
    WorldTest::TearDown();
  }

  // An empty rows x cols grid laid out as the level build does (radius 0.5, MAP_TOP 13.4).
  void Build(std::int32_t rows, std::int32_t cols = 11) {
    map->row = rows;
    map->col = cols;
    map->Init();
    for (std::int32_t i = 0; i < rows; ++i)
      for (std::int32_t j = 0; j < cols; ++j)
        map->LocalPos[i][j] = game::MyMatth::LayoutPos(i, j, map->fixMapX, move->mapY);
  }

  std::int32_t Code(game::TypeItem type) const { return sprites->GetID(type); }

  game::Item* Place(game::TypeItem type, std::int32_t r, std::int32_t c) {
    EXPECT_TRUE(map->InsertWithReturn(r, c, Code(type), false, false)) << game::TypeItemName(type) << " at " << r
                                                                        << "," << c;
    return map->At(r, c);
  }

  void Fill(game::TypeItem type) {
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j)
        if (map->At(i, j) == nullptr) Place(type, i, j);
  }

  static std::vector<game::Vec2> Cells(std::initializer_list<game::Vec2> cells) { return cells; }

  game::SpriteManager* sprites = nullptr;
  eng::GameObject* mapObject = nullptr;
  game::Map* map = nullptr;
  game::MapMove* move = nullptr;
  int created = 0;
  // Every cell the grid's cell source made, in order.
  std::vector<game::Item*> madeCells;

 private:
  std::int32_t savedMode = 0;
  game::GameManager::ModGame savedModeGame = game::GameManager::ModGame::Pop_The_Top;
  game::GameState::State savedState = game::GameState::State::Home;
};

// Prints cells in failure messages.
namespace game {
inline std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "(" << v.R << ", " << v.C << ")"; }
}  // namespace game
