// Creatures collected in the gameplay scene as the game builds it: a freed creature's graphic leaves its cell,
// flies to the objective counter and counts; the last one wins the level. Fixture levels: an all-red board with
// two creatures (small creatures in Drop_The_Pigs, nestlings in Free_The_Nestlings); and the shipped rotating
// level whose centre creature, once alone, must finish the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/MapData.h"
#include "game/items/AnimalItem.h"
#include "game/items/DragonCenterCtr.h"
#include "game/items/DragonColorCtr.h"
#include "game/items/Item.h"
#include "game/items/SmallDragonCtr.h"
#include "game/play/ChildPig.h"
#include "game/play/HandleTop.h"
#include "game/play/PopFruitCtr.h"
#include "game/screens/UI.h"
#include "tests/game/play/LauncherFixture.h"

namespace {

using game::TypeItem;

// Two rows of red (code 3) with two creatures of `code` in the second row, and a third ragged row.
std::string TwoCreatureLevel(int code, const char* objective) {
  std::string cells;
  const auto add = [&](int id, int x, int y) {
    cells += (cells.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(id) + ", \"x\": " +
             std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
  };
  for (int x = 0; x < 11; ++x) add(3, x, 1);
  for (int x = 0; x < 11; ++x) add(x == 3 || x == 7 ? code : 3, x, 2);
  for (int x = 2; x < 9; ++x) add(3, x, 3);
  return std::string("{\"id\": 1, \"steps_num\": 40, \"target_bubbles\": {\"") + objective +
         "\": 2}, \"target_scores\": [10, 20, 30], \"bubbles\": [" + cells + "]}";
}

struct CreatureLevel {
  const char* name;
  int code;
  const char* objective;
  TypeItem kind;
};

class CreatureLevelTest : public LauncherTest, public ::testing::WithParamInterface<CreatureLevel> {
 protected:
  void SetUp() override {
    eng::Resources::Provide(game::MapData::LevelPath(0), TwoCreatureLevel(GetParam().code, GetParam().objective));
    LauncherTest::SetUp();
    hud = game::HandleTop::handleTop;
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override {
    LauncherTest::TearDown();
    eng::Resources::ClearProvided();
  }

  std::vector<game::Item*> Creatures() const {
    std::vector<game::Item*> out;
    for (std::int32_t r = 0; r < map->row; ++r)
      for (std::int32_t c = 0; c < map->col; ++c)
        if (game::Item* item = map->At(r, c); item && item->type == GetParam().kind) out.push_back(item);
    return out;
  }

  // Frees the creature as the end of a shot does for a cell that lost its anchor.
  void Free(game::Item* item) {
    map->CheckItemDrop(item->type, item->row, item->col, map->GetWorldPos(item->row, item->col));
  }

  game::HandleTop* hud = nullptr;
};

TEST_P(CreatureLevelTest, EachFreedCreatureFliesToTheCounterAndTheLastOneWins) {
  std::vector<game::Item*> creatures = Creatures();
  ASSERT_EQ(creatures.size(), 2u);
  eng::GameObject* graphic = creatures[0]->chirld.Get();
  ASSERT_NE(graphic, nullptr) << "the real scene gives each creature cell its graphic";
  auto* creature = graphic->GetComponent<game::SmallDragonCtr>();
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creatures[0]->smallDragonCtr.Get(), creature);

  Free(creatures[0]);
  EXPECT_EQ(creature->state, game::CreatureAnimCtr::State::Collect);
  EXPECT_EQ(graphic->transform().Parent(), nullptr) << "the graphic leaves the cell";
  EXPECT_FALSE(creatures[0]->gameObject().ActiveSelf()) << "the cell goes back to the pool";
  EXPECT_EQ(creatures[0]->chirld.Get(), nullptr);
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(hud->count, 0) << "counted on the counter only when the flight lands";
  Frames(4 * 60);
  EXPECT_EQ(hud->count, 1);
  EXPECT_FALSE(graphic->ActiveSelf()) << "the landed graphic is back in its pool";
  EXPECT_FALSE(hud->win);

  Free(creatures[1]);
  Frames(4 * 60);
  EXPECT_EQ(hud->count, 2);
  EXPECT_TRUE(hud->win);
  ASSERT_NE(game::UI::main, nullptr);
  EXPECT_TRUE(game::UI::main->levelWon());
}

TEST_P(CreatureLevelTest, ACreatureWithoutItsGraphicIsStillParkedAndCounted) {
  std::vector<game::Item*> creatures = Creatures();
  ASSERT_EQ(creatures.size(), 2u);
  creatures[0]->RemoveChild();
  eng::LogCapture log;
  Free(creatures[0]);
  EXPECT_TRUE(log.Contains("has no creature graphic")) ;
  EXPECT_FALSE(creatures[0]->gameObject().ActiveSelf());
  EXPECT_EQ(hud->currentTarget, 1);
  EXPECT_EQ(hud->count, 1);
  Free(creatures[1]);
  Frames(4 * 60);
  EXPECT_TRUE(hud->win);
}

INSTANTIATE_TEST_SUITE_P(Modes, CreatureLevelTest,
                         ::testing::Values(CreatureLevel{"pigs", 65, "type_1", TypeItem::Dragon_small},
                                           CreatureLevel{"nestlings", 21, "type_3", TypeItem::AnimalAir}),
                         [](const auto& info) { return std::string(info.param.name); });

// One creature of each remaining kind under a red top row: popped (or, for the cage, removed) as the shot does,
// its creature flies to the counter with the controller of its kind, and the cell goes back to the pool.
struct Collector {
  const char* name;
  int code;
  TypeItem kind;
  bool pop;       // popped by the match; otherwise removed from the grid (a falling or bursting cage)
  bool ownFlies;  // the cell's own graphic flies; otherwise a fresh creature from the pool
};

// A row of red (code 3) and, hanging from it, one cell of `code` at grid cell (2, 5).
std::string OneCreatureLevel(int code) {
  std::string cells;
  for (int x = 0; x < 11; ++x) cells += "{\"id\": 3, \"x\": " + std::to_string(x) + ", \"y\": 1}, ";
  cells += "{\"id\": " + std::to_string(code) + ", \"x\": 5, \"y\": 3}";
  return "{\"id\": 1, \"steps_num\": 30, \"target_bubbles\": {\"type_3\": 2}, "
         "\"target_scores\": [10, 20, 30], \"bubbles\": [" + cells + "]}";
}

// The gameplay scene on a level whose one creature is the case's cell code.
template <typename Case>
class OneCreatureTest : public LauncherTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    eng::Resources::Provide(game::MapData::LevelPath(0), OneCreatureLevel(this->GetParam().code));
    LauncherTest::SetUp();
  }
  void TearDown() override {
    LauncherTest::TearDown();
    eng::Resources::ClearProvided();
  }
};

using CollectorTest = OneCreatureTest<Collector>;

TEST_P(CollectorTest, TheCreatureFliesToTheCounterAndTheCellIsParked) {
  game::Item* item = map->At(2, 5);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->type, GetParam().kind);
  game::HandleTop* hud = game::HandleTop::handleTop;
  ASSERT_NE(hud, nullptr);
  // The cell's own creature graphic, where the kind shows one.
  eng::GameObject* own = item->specialGraphic.Get() ? item->specialGraphic.Get() : item->chirld.Get();
  if (GetParam().kind != TypeItem::IceBuddyBubble) {
    ASSERT_NE(own, nullptr) << "the scene gives the cell its creature";
  }

  eng::LogCapture log;
  if (GetParam().pop) item->Effect();
  map->Remove(2, 5, true);
  EXPECT_FALSE(log.Contains("has no creature graphic"));
  EXPECT_FALSE(item->gameObject().ActiveSelf()) << "the cell is back in the pool";
  EXPECT_EQ(hud->currentTarget, 1);
  if (GetParam().ownFlies) {
    EXPECT_TRUE(own->ActiveSelf());
    EXPECT_EQ(own->transform().Parent(), nullptr) << "the graphic leaves the cell";
    if (auto* ctr = own->GetComponent<game::CreatureAnimCtr>()) {
      EXPECT_EQ(ctr->state, game::CreatureAnimCtr::State::Collect);
    }
  } else {
    // Exactly one fresh creature graphic is on its way, out of any cell; the cell's own went back to its pool.
    int flying = 0;
    eng::World::ForEachObject([&flying](eng::GameObject& obj) {
      if (obj.GetComponent<game::CreatureAnimCtr>() && obj.ActiveSelf() && !obj.transform().Parent()) ++flying;
    });
    EXPECT_EQ(flying, 1);
    if (own) {
      EXPECT_FALSE(own->ActiveSelf());
    }
  }
  Frames(4 * 60);
  EXPECT_EQ(hud->count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CollectorTest,
    ::testing::Values(Collector{"ColouredCreature", 13, TypeItem::D_red, true, true},
                      Collector{"SevenCellSmallCreature", 99, TypeItem::Dragon_small_7, true, false},
                      Collector{"IceBuddy", 106, TypeItem::IceBuddyBubble, true, false},
                      Collector{"SevenCellCage", 24, TypeItem::AnimalAir6, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The marker components on the creature graphic a level gives each creature cell: every animal the grid
// collects, the creatures that ride a cell and fall with it, the coloured creatures.
struct CreatureMarkers {
  const char* name;
  int code;
  TypeItem kind;
  bool childPig;
  bool popFruit;
};

using CreatureMarkersTest = OneCreatureTest<CreatureMarkers>;

TEST_P(CreatureMarkersTest, TheCellsCreatureCarriesItsKindsComponents) {
  game::Item* item = map->At(2, 5);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->type, GetParam().kind);
  eng::GameObject* creature = item->specialGraphic.Get() ? item->specialGraphic.Get() : item->chirld.Get();
  ASSERT_NE(creature, nullptr) << "the scene gives the cell its creature";
  EXPECT_NE(creature->GetComponent<game::AnimalItem>(), nullptr);
  EXPECT_EQ(creature->GetComponent<game::ChildPig>() != nullptr, GetParam().childPig);
  EXPECT_EQ(creature->GetComponent<game::PopFruitCtr>() != nullptr, GetParam().popFruit);
  if (game::ChildPig* pig = creature->GetComponent<game::ChildPig>()) {
    const eng::Vec3 at = creature->transform().Position();
    pig->Fire();
    pig->AnimItemDrop();
    EXPECT_EQ(creature->transform().Position(), at) << "neither moves the creature";
    EXPECT_EQ(map->At(2, 5), item);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreatureMarkersTest,
                         ::testing::Values(CreatureMarkers{"Nestling", 21, TypeItem::AnimalAir, true, false},
                                           CreatureMarkers{"SmallCreature", 65, TypeItem::Dragon_small, true, false},
                                           CreatureMarkers{"ThreeCellSmallCreature", 98, TypeItem::Dragon_small_3,
                                                           true, false},
                                           CreatureMarkers{"ColouredCreature", 13, TypeItem::D_red, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first rotating level as shipped (level 25).
class RotatingWinTest : public LauncherTest {
 protected:
  std::int32_t Level() const override { return 25; }
};

TEST_F(RotatingWinTest, TheCentreCreatureAloneFinishesTheWin) {
  game::Item* centre = map->At(map->mapCenter.R, map->mapCenter.C);
  ASSERT_NE(centre, nullptr);
  ASSERT_EQ(centre->type, TypeItem::PigCenter);
  ASSERT_NE(centre->specialGraphic.Get(), nullptr) << "the real scene gives the centre creature its graphic";
  game::DragonCenterCtr* creature = centre->dragonCenterCtr.Get();
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->state, game::CreatureAnimCtr::State::Idle);

  for (std::int32_t r = 0; r < map->row; ++r)
    for (std::int32_t c = 0; c < map->col; ++c) {
      game::Item* item = map->At(r, c);
      if (!item || item == centre) continue;
      map->Remove(r, c, true);
      item->Effect();
    }
  map->CheckAloneItem(map->mapCenter);
  EXPECT_EQ(creature->state, game::CreatureAnimCtr::State::Collect);
  Frames(4 * 60);
  game::HandleTop* hud = game::HandleTop::handleTop;
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->count, 1);
  EXPECT_TRUE(hud->win);
  ASSERT_NE(game::UI::main, nullptr);
  EXPECT_TRUE(game::UI::main->levelWon());
}

}  // namespace
