// The pooled cell objects on the real gameplay scene: what a cell carries from one use to the next (its
// decoration, its tweens, a flower's stage), and what a mushroom makes of the decorated cells around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/IndexObj.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SplashFlowerCtr.h"
#include "game/play/Bunllet.h"
#include "game/play/ObjectiveBossCtr.h"
#include "tests/game/screens/GameRunFixture.h"

namespace {

std::string Cell(game::Vec2 v) { return "(" + std::to_string(v.R) + ", " + std::to_string(v.C) + ")"; }

using game::GameDefine;
using game::Item;
using game::PoolItem;
using game::TypeItem;

class PooledCellRun : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    savedShots = GameDefine::NUMBER_SHOTS;
    savedBonus = GameDefine::MOVE_BONUS;
    map = OpenLevel(2);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(UntilPlay());
    ASSERT_NE(game::PoolObj::main, nullptr);
    sprites = map->sprites;
    ASSERT_NE(sprites, nullptr);
    // Rows 0 to 5 full of blue bubbles: every cell the tests place is anchored through row 0.
    for (std::int32_t r = 0; r <= 5 && r < map->row; ++r)
      for (std::int32_t c = 0; c < map->col; ++c) Put(TypeItem::blue_1, r, c);
    Frames(1);
  }
  void TearDown() override {
    game::GameManager::modeGame = game::GameManager::ModGame::Pop_The_Top;
    game::GameManager::mode = 0;
    game::GameState::playerBossSate = game::GameState::PlayerBossState::playerShoot;
    GameDefine::NUMBER_SHOTS = savedShots;
    GameDefine::MOVE_BONUS = savedBonus;
    GameRunTest::TearDown();
  }

  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

 public:
  // Takes whatever stands on `kind`'s footprint at (r, c) off the grid into the cell pool, then inserts
  // `kind` there as a level build does.
  Item* Put(TypeItem kind, std::int32_t r, std::int32_t c) {
    std::vector<game::Vec2> cells{{r, c}};
    for (const game::Vec2& v : game::MyMatth::GetRef(kind, r, c)) cells.push_back(v);
    for (const game::Vec2& v : cells) Clear(v.R, v.C);
    EXPECT_TRUE(map->InsertWithReturn(r, c, sprites->GetID(kind), false, false));
    return map->At(r, c);
  }
  void Clear(std::int32_t r, std::int32_t c) {
    Item* there = map->At(r, c);
    if (!there) return;
    map->Remove(there->row, there->col, false);
    if (there->gameObject().ActiveSelf()) game::PoolObj::main->SetBall(there);
  }

  // The pool kind of an object made by the pool, or none.
  static PoolItem KindOf(const eng::GameObject* obj) {
    const game::IndexObj* tag = obj ? obj->GetComponent<game::IndexObj>() : nullptr;
    return tag ? static_cast<PoolItem>(tag->index) : PoolItem::none;
  }
  // The pooled decorations hanging under the cell's icon (its special graphic left out).
  static std::vector<PoolItem> Decorations(const Item& item) {
    std::vector<PoolItem> kinds;
    const eng::GameObject* icon = item.icon.Get();
    if (!icon) return kinds;
    for (int i = 0; i < icon->transform().ChildCount(); ++i) {
      const eng::GameObject* child = icon->transform().GetChild(i);
      if (child == item.specialGraphic.Get()) continue;
      if (const PoolItem k = KindOf(child); k != PoolItem::none) kinds.push_back(k);
    }
    return kinds;
  }
  // The first cell (in scan order) that `act` puts on the grid where another or none stood. Cells are told
  // apart by id: a freed cell's memory may hold the next one.
  Item* NewCell(const std::function<void()>& act) {
    std::vector<eng::ObjectId> before;
    for (std::int32_t r = 0; r < map->row; ++r)
      for (std::int32_t c = 0; c < map->col; ++c) {
        const Item* was = map->At(r, c);
        before.push_back(was ? was->Id() : eng::ObjectId{});
      }
    act();
    for (std::int32_t r = 0, i = 0; r < map->row; ++r)
      for (std::int32_t c = 0; c < map->col; ++c, ++i)
        if (Item* now = map->At(r, c); now && !(now->Id() == before[static_cast<std::size_t>(i)])) return now;
    return nullptr;
  }
  static bool Parked(const eng::GameObject* obj) { return !obj->ActiveSelf() && obj->transform().Parent() == nullptr; }

  void Land(TypeItem kind, std::int32_t r, std::int32_t c) {
    game::Bunllet* bullet = game::MainObjControl::main->bunllet.Get();
    bullet->myData = sprites->GetData(kind);
    map->InsertBunllet(game::Bunllet::Type::Normal, {r, c}, sprites->GetData(kind), {0, 1}, map->GetWorldPos(r, c));
  }

  game::Map* map = nullptr;
  game::SpriteManager* sprites = nullptr;

 private:
  std::int32_t savedShots = 0;
  std::int32_t savedBonus = 0;
};

// A mushroom set off by a landing turns every plain one-cell neighbour into a mushroom cell, buds and pods
// included, and the cells it turns keep nothing of their old decoration (a bud, a pod, a time-poison counter, a
// splash flower); a bud or a pod turned so gives or takes no move.
//   (1, 3) pod   (1, 4) time poison
//   (2, 3) bud   (2, 4) mushroom   (2, 5) splash flower
//                (3, 4) the landing
TEST_F(PooledCellRun, AMushroomTurnsBudsAndPodsTooAndLeavesNoDecorationOnWhatItTurns) {
  Item* pod = Put(TypeItem::Pod, 1, 3);
  Item* poison = Put(TypeItem::TimePoisonBubble, 1, 4);
  Item* bud = Put(TypeItem::Bud, 2, 3);
  Put(TypeItem::Mushroom, 2, 4);
  Item* flower = Put(TypeItem::Splash_Flower, 2, 5);
  Clear(3, 4);
  ASSERT_EQ(Decorations(*bud), std::vector<PoolItem>{PoolItem::Bud});
  ASSERT_EQ(Decorations(*pod), std::vector<PoolItem>{PoolItem::Pod});
  ASSERT_EQ(Decorations(*poison), std::vector<PoolItem>{PoolItem::NumberTimePoison});
  ASSERT_EQ(Decorations(*flower), std::vector<PoolItem>{PoolItem::Splash_Flower});
  eng::GameObject* budGraphic = bud->chirld.Get();
  eng::GameObject* podGraphic = pod->chirld.Get();
  eng::GameObject* poisonLabel = poison->chirld.Get();
  eng::GameObject* flowerGraphic = flower->chirld.Get();
  const std::int32_t shots = GameDefine::NUMBER_SHOTS;

  Land(TypeItem::red, 3, 4);
  Seconds(1.0);
  ASSERT_EQ(map->At(2, 4)->type, TypeItem::MushroomHit) << "the mushroom went off";
  for (const game::Vec2 at :
       {game::Vec2{1, 3}, game::Vec2{2, 3}, game::Vec2{1, 4}, game::Vec2{2, 5}, game::Vec2{3, 4}, game::Vec2{3, 3}}) {
    Item* hit = map->At(at.R, at.C);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->type, TypeItem::MushroomHit) << Cell(at);
    EXPECT_TRUE(Decorations(*hit).empty()) << "nothing of the old kind on the mushroom cell at " << Cell(at);
    EXPECT_EQ(hit->chirld.Get(), nullptr) << Cell(at);
  }
  EXPECT_EQ(map->At(2, 3), bud) << "the bud's cell object stays in its cell with the new kind";
  EXPECT_EQ(map->At(1, 3), pod);
  EXPECT_TRUE(Parked(budGraphic)) << "the bud's picture went back to its pool";
  EXPECT_TRUE(Parked(podGraphic)) << "the pod's picture went back to its pool";
  EXPECT_TRUE(Parked(poisonLabel)) << "the counter went back to its pool";
  EXPECT_TRUE(Parked(flowerGraphic)) << "the flower went back to its pool";
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, shots) << "no move given or taken";

  // The cell that was a bud leaves the grid as a mushroom cell: it gives no moves.
  map->Remove(2, 3, true);
  Seconds(2.0);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, shots);
}

// A cell holds one decoration: attaching another gives the first back to its pool instead of leaving it
// under the new one; parking the cell gives back the one it holds.
TEST_F(PooledCellRun, AttachingADecorationGivesTheOldOneBack) {
  Item* cell = game::PoolObj::main->GetItem(sprites->GetID(TypeItem::Bud));
  ASSERT_NE(cell, nullptr);
  cell->AddChirld(PoolItem::Bud, {0, 0, 0});
  eng::GameObject* first = cell->chirld.Get();
  ASSERT_NE(first, nullptr);
  cell->AddChirld(PoolItem::Pod, {0, 0, 0});
  EXPECT_TRUE(Parked(first));
  EXPECT_EQ(Decorations(*cell), std::vector<PoolItem>{PoolItem::Pod});
  eng::GameObject* second = cell->chirld.Get();
  game::PoolObj::main->SetBall(cell);
  EXPECT_TRUE(Parked(second));
}

// Parking a cell ends the tweens started on it: the next use of the object is not moved, scaled or marked by
// a tween of the last one.
struct TweenCase {
  std::string name;
  // Starts the tween on a cell of the grid and returns that cell.
  std::function<Item*(PooledCellRun&)> start;
  // Seconds from the start to the moment the tween runs.
  double running;
};

void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }

class ParkedTween : public PooledCellRun, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(ParkedTween, ParkingACellEndsItsTweens) {
  const TweenCase& tc = GetParam();
  Item* cell = tc.start(*this);
  ASSERT_NE(cell, nullptr);
  Seconds(tc.running);
  const std::int32_t r = cell->row, c = cell->col;
  ASSERT_EQ(map->At(r, c), cell);
  Clear(r, c);
  ASSERT_FALSE(cell->gameObject().ActiveSelf());
  ASSERT_TRUE(map->InsertWithReturn(r, c, sprites->GetID(TypeItem::red), false, false));
  ASSERT_EQ(map->At(r, c), cell) << "the pool hands the same object out again";
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    const eng::Transform& icon = cell->icon.Get()->transform();
    ASSERT_NEAR(cell->transform().LocalScale().x, 1.0f, 1e-4f) << "frame " << f;
    ASSERT_NEAR(icon.LocalScale().x, 1.0f, 1e-4f) << "frame " << f;
    ASSERT_NEAR(icon.LocalPosition().y, 0.0f, 1e-4f) << "frame " << f;
    ASSERT_FALSE(cell->isScaling) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, ParkedTween,
    ::testing::Values(
        // The colour bomb recolours (2, 5) in its first wave, 0.17 s after it went off, and pulses it 0.4 s.
        TweenCase{"colour_bomb_pulse",
                  [](PooledCellRun& self) {
                    self.Put(TypeItem::ColorBomb, 2, 4);
                    Item* near = self.Put(TypeItem::red, 2, 5);
                    game::MainObjControl::main->bunllet.Get()->myData = self.map->sprites->GetData(TypeItem::green);
                    game::ItemEffect::ColorBomb(*self.map, 2, 4);
                    return near;
                  },
                  0.25},
        // The two added bubbles rise into their cells 0.35 s after they were placed, over 0.5 s.
        TweenCase{"add_two_entry",
                  [](PooledCellRun& self) { return self.NewCell([&] { self.map->AddTwoRandomBubble(); }); }, 0.45},
        // A creator's new bubble grows and moves out of the creator from 0.35 s on.
        TweenCase{"creator_spawn",
                  [](PooledCellRun& self) {
                    self.Put(TypeItem::CreateBubble, 2, 4);
                    self.Clear(3, 4);
                    return self.NewCell([&] { self.map->UpdateCreateBubbles(); });
                  },
                  0.45},
        // A bog bubble's hit pulses its icon.
        TweenCase{"level_pulse",
                  [](PooledCellRun& self) {
                    Item* bog = self.Put(TypeItem::Dracula, 2, 4);
                    bog->UpdateDraculaGraphic(0);
                    return bog;
                  },
                  0.05}),
    [](const auto& info) { return info.param.name; });

// A colour change cut short by a park gives its effect object back to the pool at once, and the effect's
// fade-in does not go on in the pool.
TEST_F(PooledCellRun, AColourChangeCutShortGivesItsEffectBack) {
  Item* changer = Put(TypeItem::ChangeBubble2, 2, 4);
  changer->ChangeToRandomColor({TypeItem::red, TypeItem::green});
  Frames(5);
  eng::GameObject* effect = nullptr;
  for (int i = 0; i < changer->icon.Get()->transform().ChildCount(); ++i)
    if (eng::GameObject* child = changer->icon.Get()->transform().GetChild(i); KindOf(child) == PoolItem::ChangeColorEffect)
      effect = child;
  ASSERT_NE(effect, nullptr) << "the change shows its effect over the cell";
  eng::SpriteRenderer* shown = effect->GetComponentInChildren<eng::SpriteRenderer>(true);
  ASSERT_NE(shown, nullptr);
  Clear(2, 4);
  EXPECT_TRUE(Parked(effect));
  const float alpha = shown->color.a;
  Frames(30);
  EXPECT_EQ(shown->color.a, alpha) << "nothing fades the parked effect";
}

// A flower decoration comes back from its pool at the first stage, whatever stage it had reached on the cell
// that last wore it.
struct FlowerCase {
  std::string name;
  TypeItem kind;
  std::function<std::int32_t(const Item&)> stage;
  std::function<void(Item&, std::int32_t row)> grow;
  std::int32_t first;
};

void PrintTo(const FlowerCase& c, std::ostream* os) { *os << c.name; }

class FlowerStage : public PooledCellRun, public ::testing::WithParamInterface<FlowerCase> {};

TEST_P(FlowerStage, AReusedFlowerDecorationStartsAtTheFirstStage) {
  const FlowerCase& tc = GetParam();
  Item* flower = Put(tc.kind, 2, 4);
  ASSERT_NE(flower, nullptr);
  eng::GameObject* decoration = flower->chirld.Get();
  ASSERT_NE(decoration, nullptr);
  EXPECT_EQ(tc.stage(*flower), tc.first);
  tc.grow(*flower, 2);
  tc.grow(*flower, 2);
  ASSERT_EQ(tc.stage(*flower), tc.first + 2) << "grown two stages";
  flower->Effect(false, 0);
  map->Remove(2, 4, true);
  ASSERT_TRUE(Parked(decoration));

  Item* again = Put(tc.kind, 2, 7);
  ASSERT_EQ(again->chirld.Get(), decoration) << "the pool hands the same decoration out again";
  EXPECT_EQ(tc.stage(*again), tc.first);
}

INSTANTIATE_TEST_SUITE_P(
    Flowers, FlowerStage,
    ::testing::Values(FlowerCase{"power", TypeItem::Power_Flower,
                                 [](const Item& i) { return i.powerFlower.Get()->t; },
                                 [](Item& i, std::int32_t row) { i.powerFlower.Get()->OpenNext(row); }, 0},
                      FlowerCase{"splash", TypeItem::Splash_Flower,
                                 [](const Item& i) { return i.splashFlower.Get()->t; },
                                 [](Item& i, std::int32_t row) { i.splashFlower.Get()->OpenNext(row); }, 1}),
    [](const auto& info) { return info.param.name; });

// A boss projectile shows the overlay of the kind it brings ("ash" is broken lava, "sandstorm" dust) and gives
// it back with itself when it lands; its target becomes that kind with an overlay of its own.
struct ProjectileCase {
  std::string name;
  const char* type;
  TypeItem kind;
  PoolItem overlay;
};

void PrintTo(const ProjectileCase& c, std::ostream* os) { *os << c.name; }

class BossProjectile : public PooledCellRun, public ::testing::WithParamInterface<ProjectileCase> {};

TEST_P(BossProjectile, ABossProjectileCarriesTheOverlayOfItsKind) {
  const ProjectileCase& tc = GetParam();
  eng::Resources::Provide("boss_behaviours/grumbo", std::string(R"({"player_shots_before_turn": [1], "possible_bubble_types": [")") +
                                                         tc.type + R"("], "number_shots_fired": [2]})");
  game::GameManager::modeGame = game::GameManager::ModGame::Defeat_Grumbo;
  game::GameManager::mode = static_cast<std::int32_t>(game::GameManager::ModGame::Defeat_Grumbo);
  map->CreateObjectives();
  game::ObjectiveBossCtr* boss = map->bossCtr.Get();
  ASSERT_NE(boss, nullptr);
  eng::GameObject* cells = game::PoolObj::main->ItemParent.Get();
  ASSERT_NE(cells, nullptr);

  boss->CheckBossTurn(1, game::Bunllet::Type::Normal);
  std::vector<Item*> projectiles;
  for (int f = 0; f < 12 * 60; ++f) {
    Frames(1);
    for (int i = 0; i < cells->transform().ChildCount(); ++i) {
      Item* item = cells->transform().GetChild(i)->GetComponent<Item>();
      if (!item || !item->gameObject().ActiveSelf() || item->type != tc.kind || map->At(item->row, item->col) == item)
        continue;
      if (std::find(projectiles.begin(), projectiles.end(), item) != projectiles.end()) continue;
      projectiles.push_back(item);
      EXPECT_EQ(Decorations(*item), std::vector<PoolItem>{tc.overlay}) << "projectile " << projectiles.size();
    }
    if (game::GameState::playerBossSate == game::GameState::PlayerBossState::playerShoot && !projectiles.empty()) break;
  }
  ASSERT_EQ(projectiles.size(), 2u) << "two projectiles fired";
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    EXPECT_FALSE(projectiles[i]->gameObject().ActiveSelf()) << "back in the cell pool";
    EXPECT_TRUE(Decorations(*projectiles[i]).empty()) << "its overlay went back with it";
  }
  int turned = 0;
  for (std::int32_t r = 0; r < map->row; ++r)
    for (std::int32_t c = 0; c < map->col; ++c)
      if (Item* item = map->At(r, c); item && item->type == tc.kind) {
        ++turned;
        EXPECT_EQ(Decorations(*item), std::vector<PoolItem>{tc.overlay}) << Cell({r, c});
      }
  EXPECT_EQ(turned, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossProjectile,
                         ::testing::Values(ProjectileCase{"ash", "ash", TypeItem::Lava_Broken, PoolItem::Lava_Broken},
                                           ProjectileCase{"sandstorm", "sandstorm", TypeItem::Dust_Evils_Blue,
                                                          PoolItem::Dust_Evils}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
