// The aim trace of one aiming frame: a shallow shot across a 40-row grid that bounces until the path holds
// 12 points, over a board holding one cell well off the path (so no step can skip its probe of the board as it
// could on an empty one), and the same over a board with cells to stop at.
// Goal: under 10 microseconds per trace.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/MapMove.h"
#include "game/screens/MainScene.h"

namespace {

struct Board {
  game::SpriteManager* sprites = nullptr;
  game::Map* map = nullptr;
  game::Bunllet* bullet = nullptr;
};

Board MakeBoard(std::int32_t rows, std::int32_t filledRows, float top) {
  eng::World::Reset();
  Board b;
  b.sprites = eng::GameObject::Create("Sprites")->AddComponent<game::SpriteManager>();
  b.sprites->spriteData = *game::SpriteManager::LoadTable();
  b.sprites->Setup();
  auto* mapObject = eng::GameObject::Create("Map");
  b.map = mapObject->AddComponent<game::Map>();
  b.map->move = mapObject->AddComponent<game::MapMove>();
  b.map->sprites = b.sprites;
  b.map->itemSource = [&b, mapObject](std::int32_t ID, bool) {
    auto* item = eng::GameObject::Create("Cell", mapObject)->AddComponent<game::Item>();
    item->SetSpriteData(b.sprites->GetData(ID));
    return item;
  };
  game::GameDefine::ROW_HEIGHT = 0.5f * 1.7320509f;
  game::GameDefine::MAP_TOP = top;
  game::GameDefine::BOTTOM = -4.3f;
  b.map->row = rows;
  b.map->col = 11;
  b.map->Init();
  game::GameDefine::MAP_TOP = top;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < 11; ++j)
      b.map->LocalPos[i][j] = game::MyMatth::LayoutPos(i, j, b.map->fixMapX, 0.0f);
  for (std::int32_t i = 0; i < filledRows; ++i)
    for (std::int32_t j = 0; j < 11; ++j) b.map->InsertWithReturn(i, j, b.sprites->GetID(game::TypeItem::red), false, false);
  // As the gameplay scene does: the bullet's table of special kinds is in place before it wakes.
  eng::GameObject* bulletObject = eng::GameObject::Create("Bunllet");
  bulletObject->SetActive(false);
  b.bullet = bulletObject->AddComponent<game::Bunllet>();
  b.bullet->listBunlletInfor = game::BulletKinds();
  bulletObject->SetActive(true);
  b.bullet->map = b.map;
  b.bullet->rootBunllet = {5.5f, -0.85f};
  return b;
}

void BM_AimTraceTwelvePoints(benchmark::State& state) {
  // 40 rows from y = 30 down to below the launcher, one cell in the lowest row, under the launcher where the
  // path never goes: the board's lowest cell is below the whole path, so every step probes the board.
  Board b = MakeBoard(40, 0, 30.0f);
  b.map->InsertWithReturn(39, 0, b.sprites->GetID(game::TypeItem::red), false, false);
  const eng::Vec2 direct{std::cos(0.21f), std::sin(0.21f)};
  std::size_t points = 0;
  for (auto _ : state) {
    std::vector<eng::Vec2> path = b.bullet->TracePath(direct);
    points = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["points"] = static_cast<double>(points);
  state.SetLabel("goal: < 10 us per trace");
  eng::World::Reset();
}
BENCHMARK(BM_AimTraceTwelvePoints)->Unit(benchmark::kMicrosecond);

void BM_AimTraceIntoTheBoard(benchmark::State& state) {
  Board b = MakeBoard(20, 10, game::GameDefine::SCREEN_TOP);
  const eng::Vec2 direct{std::cos(1.2f), std::sin(1.2f)};
  for (auto _ : state) {
    std::vector<eng::Vec2> path = b.bullet->TracePath(direct);
    benchmark::DoNotOptimize(path.data());
  }
  eng::World::Reset();
}
BENCHMARK(BM_AimTraceIntoTheBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
