// The grid's level start on a 200-row level and one landing snap on the built grid. Goals on this machine:
// a level start under 2 ms, a snap under 5 microseconds. Cell objects come from a pre-built set, as the cell
// pool hands out parked cells during a real level start.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/MapData.h"
#include "game/items/Item.h"

namespace {

constexpr int ROWS = 200;
constexpr int COLS = 11;

struct Level {
  eng::GameObject* root = nullptr;
  game::SpriteManager* sprites = nullptr;
  game::Map* map = nullptr;
  std::vector<game::Item*> cells;
  std::size_t next = 0;

  Level() {
    eng::World::Reset();
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    std::string text = "{\"id\": 1, \"steps_num\": 40, \"target_bubbles\": {\"type_4\": 11}, "
                       "\"target_scores\": [1, 2, 3], \"bubbles\": [";
    const int colours[] = {1, 2, 3, 4, 5, 6, 0};  // file ids; 0 is the reader's 7 (blue_1)
    for (int y = 1; y <= ROWS; ++y) {
      for (int x = 0; x < COLS; ++x) {
        if (y > 1 || x > 0) text += ",";
        text += "{\"id\": " + std::to_string(colours[(x + y) % 7]) + ", \"x\": " + std::to_string(x) +
                ", \"y\": " + std::to_string(y) + "}";
      }
    }
    text += "]}";
    eng::Resources::Provide("leveldragon/level_0", std::string_view(text));
    eng::Prefs::SetInt("level", 1);

    // Inactive: the benchmark drives the level start itself, no frame starts the component.
    root = eng::GameObject::Create("Grid");
    root->SetActive(false);
    sprites = root->AddComponent<game::SpriteManager>();
    sprites->spriteData = *game::SpriteManager::LoadTable();
    sprites->Setup();
    map = root->AddComponent<game::Map>();
    map->sprites = sprites;
    for (int i = 0; i < ROWS * COLS; ++i) {
      eng::GameObject* cell = eng::GameObject::Create("Cell", root);
      cells.push_back(cell->AddComponent<game::Item>());
    }
    map->itemSource = [this](std::int32_t ID, bool) {
      game::Item* item = cells[next++ % cells.size()];
      item->SetSpriteData(sprites->GetData(ID));
      return item;
    };
  }
};

Level& Shared() {
  static Level level;
  return level;
}

void BM_LevelStart200Rows(benchmark::State& state) {
  Level& level = Shared();
  for (auto _ : state) {
    level.next = 0;
    benchmark::DoNotOptimize(level.map->StartLevel());
  }
  state.counters["rows"] = static_cast<double>(level.map->row);
}
BENCHMARK(BM_LevelStart200Rows)->Unit(benchmark::kMillisecond);

void BM_LandingSnap(benchmark::State& state) {
  Level& level = Shared();
  level.next = 0;
  level.map->StartLevel();
  // Just under the lowest row: the cells below it are free.
  const eng::Vec2 point = level.map->GetWorldPos(ROWS - 1, 5) + eng::Vec2(0.2f, -0.6f);
  for (auto _ : state) {
    if (level.map->IsHaveNearCell(point)) benchmark::DoNotOptimize(level.map->GetFreeGridInRadius(point));
  }
}
BENCHMARK(BM_LandingSnap)->Unit(benchmark::kMicrosecond);

// The part of the level start that reads and parses the level file.
void BM_ReadLevelFile200Rows(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(game::MapData::GetMapBubbleShooter(0));
}
BENCHMARK(BM_ReadLevelFile200Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
