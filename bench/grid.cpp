// The grid's level start on a 200-row level and one landing snap on the built grid. Goals on this machine:
// a level start under 2 ms, a snap under 5 microseconds. Cells come from the scene's cell pool as in the game:
// each timed level start begins on a fresh scene whose pool has no cells yet, so making them is timed too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/MapData.h"
#include "game/items/Item.h"

namespace {

constexpr int ROWS = 200;
constexpr int COLS = 11;

std::string LevelText() {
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
  return text + "]}";
}

// The gameplay scene's grid half as the scene builds it: the item registry, the grid, and the cell pool with
// the grid as the cells' parent. The pool starts empty, as on entering a level.
struct Level {
  eng::GameObject* root = nullptr;
  game::SpriteManager* sprites = nullptr;
  game::Map* map = nullptr;
  game::PoolObj* pool = nullptr;

  Level() {
    static const bool once = [] {
      eng::Log::SetMinLevel(eng::LogLevel::Error);
      game::PoolTemplates::Register();
      game::EffectTemplates::Register();
      eng::Resources::Provide("leveldragon/level_0", std::string_view(LevelText()));
      return true;
    }();
    (void)once;
    eng::World::Reset();
    eng::Prefs::SetInt("level", 1);
    // Inactive: the benchmark drives the level start itself, no frame starts the components.
    root = eng::GameObject::Create("Map");
    root->SetActive(false);
    sprites = root->AddComponent<game::SpriteManager>();
    sprites->spriteData = *game::SpriteManager::LoadTable();
    sprites->Setup();
    map = root->AddComponent<game::Map>();
    map->sprites = sprites;
    pool = eng::GameObject::Create("PoolObj")->AddComponent<game::PoolObj>();
    if (auto rows = game::PoolObj::LoadTable()) pool->listInputObj = std::move(*rows);
    pool->spriteManager = sprites;
    pool->ItemParent = root;
    pool->Setup();
  }
};

void BM_LevelStart200Rows(benchmark::State& state) {
  std::int32_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(level->map->StartLevel());
    rows = level->map->row;
    state.PauseTiming();
    level.reset();
    eng::World::Reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_LevelStart200Rows)->Unit(benchmark::kMillisecond);

void BM_LandingSnap(benchmark::State& state) {
  Level level;
  level.map->StartLevel();
  // Just under the lowest row: the cells below it are free.
  const eng::Vec2 point = level.map->GetWorldPos(ROWS - 1, 5) + eng::Vec2(0.2f, -0.6f);
  for (auto _ : state) {
    if (level.map->IsHaveNearCell(point)) benchmark::DoNotOptimize(level.map->GetFreeGridInRadius(point));
  }
  eng::World::Reset();
}
BENCHMARK(BM_LandingSnap)->Unit(benchmark::kMicrosecond);

// The part of the level start that reads and parses the level file.
void BM_ReadLevelFile200Rows(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(game::MapData::GetMapBubbleShooter(0));
}
BENCHMARK(BM_ReadLevelFile200Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
