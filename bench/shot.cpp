// The search work of one shot: the same-colour cluster search at the landing cell and the drop pass the
// shot's close runs (the anchor flood with rescue, the copy of the anchor set, the walk over every cell for
// what to drop), on an 11 x 200 grid and on the visible window of a typical level (11 x 11). Goal: under 20
// microseconds per shot. The grid is a striped field of four colours, every cell occupied and anchored, so the
// flood visits every cell and nothing falls (the grid is the same in every iteration).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/play/MapMove.h"

namespace {

struct Board {
  game::SpriteManager* sprites = nullptr;
  game::Map* map = nullptr;
};

Board MakeBoard(std::int32_t rows) {
  eng::World::Reset();
  Board b;
  auto table = game::SpriteManager::LoadTable();
  b.sprites = eng::GameObject::Create("Sprites")->AddComponent<game::SpriteManager>();
  if (table) b.sprites->spriteData = *table;
  b.sprites->Setup();
  auto* obj = eng::GameObject::Create("Map");
  b.map = obj->AddComponent<game::Map>();
  b.map->SetEnabled(false);
  b.map->sprites = b.sprites;
  game::SpriteManager* sprites = b.sprites;
  b.map->itemSource = [obj, sprites](std::int32_t ID, bool) {
    auto* item = eng::GameObject::Create("Cell", obj)->AddComponent<game::Item>();
    item->SetSpriteData(sprites->GetData(ID));
    return item;
  };
  b.map->row = rows;
  b.map->col = 11;
  b.map->Init();
  const game::TypeItem colours[4] = {game::TypeItem::red, game::TypeItem::blue_1, game::TypeItem::green,
                                     game::TypeItem::yellow};
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < 11; ++j) {
      b.map->LocalPos[i][j] = game::MyMatth::LayoutPos(i, j, 0, 0);
      b.map->InsertWithReturn(i, j, b.sprites->GetID(colours[(i / 2 + j / 3) % 4]), false, false);
    }
  return b;
}

void SearchWork(benchmark::State& state) {
  const auto rows = static_cast<std::int32_t>(state.range(0));
  Board b = MakeBoard(rows);
  const game::Vec2 landing{rows - 1, 5};
  const game::TypeItem colour = b.map->At(landing.R, landing.C)->type;
  // The marks and the cluster list are kept across iterations, as the grid keeps its own: each iteration
  // clears only the cells it marked, so the loop times the searches rather than building a grid of marks.
  game::BoolGrid check(static_cast<std::size_t>(rows), std::vector<char>(11, 0));
  std::vector<game::Item*> cluster;
  for (auto _ : state) {
    cluster.assign(1, b.map->At(landing.R, landing.C));
    check[landing.R][landing.C] = 1;
    std::int32_t gold = 0;
    b.map->StartCheckSmimilar(landing, colour, cluster, check, gold, true, game::TypeItem::None);
    b.map->CheckAloneItem(landing);
    benchmark::DoNotOptimize(cluster.data());
    benchmark::DoNotOptimize(b.map->dropBubblesCount);
    for (const game::Item* item : cluster) check[item->row][item->col] = 0;
  }
  state.SetLabel(std::to_string(rows) + " rows");
  state.counters["dropped"] = b.map->dropBubblesCount;
}

BENCHMARK(SearchWork)->Arg(11)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Goal: the search work of one shot under 20 microseconds.\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  eng::World::Reset();
  return 0;
}
