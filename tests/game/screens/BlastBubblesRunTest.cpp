// Specials and booster bullets in the real gameplay scene: a booster loaded into the scene's launcher flies
// and lands with its effect, and the specials set off on the scene's grid show their pooled rockets, bees,
// trails, projectile and shuriken and give them back.
#include "tests/game/screens/GameRunFixture.h"

#include <cstddef>
#include <functional>
#include <string>

#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/Item.h"
#include "game/play/Bunllet.h"
#include "game/play/Gun.h"

namespace {

using game::PoolItem;
using game::TypeItem;

class BlastBubblesRunTest : public GameRunTest {
 protected:
  // Opens level 1 and waits for play; null when it does not come.
  game::Map* Play() {
    game::Map* map = OpenLevel(1);
    if (!map || !UntilPlay()) return nullptr;
    return map;
  }
  static std::size_t Parked(PoolItem kind) { return game::PoolObj::main->listDict[kind].size(); }
  // Runs `start`, then checks that the pool of `kind` hands objects out and gets them all back.
  void ExpectPooledEffect(PoolItem kind, const std::function<void()>& start, int limit = 300) {
    const std::size_t before = Parked(kind);
    ASSERT_GT(before, 0u) << "the scene prewarms the pool";
    start();
    EXPECT_TRUE(RunUntil([&] { return Parked(kind) < before; }, limit)) << "handed out";
    EXPECT_TRUE(RunUntil([&] { return Parked(kind) >= before; }, limit)) << "given back";
  }
  // Replaces the bottom-row bubble nearest the middle with `kind`; returns its cell.
  game::Vec2 PlaceSpecial(game::Map& map, TypeItem kind) {
    const std::int32_t r = map.LowestOccupiedRow();
    for (std::int32_t c : {5, 4, 6, 3, 7})
      if (map.At(r, c)) {
        map.Remove(r, c, true);
        map.Insert(r, c, map.sprites->GetID(kind), true, false);
        return {r, c};
      }
    return {r, 5};
  }
};

TEST_F(BlastBubblesRunTest, AFireballLoadedIntoTheLauncherRaysUpItsColumnAndTheShotCloses) {
  game::Map* map = Play();
  ASSERT_NE(map, nullptr);
  game::Bunllet* bullet = game::MainObjControl::main->bunllet.Get();
  ASSERT_NE(bullet, nullptr);
  bullet->SetSpecialBunllet(game::Bunllet::Type::Fireball, true, true);
  ASSERT_EQ(bullet->type, game::Bunllet::Type::Fireball) << "the scene's bullet table has the fireball";
  const std::int32_t moves = game::GameDefine::NUMBER_SHOTS;
  // The loaded fireball shows a graphic of the same pool; the ray's projectile is one more from it.
  const std::size_t parked = Parked(PoolItem::Fireball);
  bullet->Go({0, 1});
  ASSERT_TRUE(RunUntil([&] { return map->closingShot == map->shotNumber && map->shotNumber > 0; }, 300));
  EXPECT_TRUE(RunUntil([&] { return Parked(PoolItem::Fireball) >= parked + 1; }, 120))
      << "the projectile crossed the ray and went back to its pool";
  ASSERT_TRUE(bullet->FlightHasTarget());
  const game::Vec2 landing = bullet->FlightCell();
  EXPECT_EQ(map->At(landing.R - 1, landing.C), nullptr) << "the ray cleared the cells above the landing";
  EXPECT_EQ(map->At(0, landing.C), nullptr);
  EXPECT_EQ(map->At(landing.R, landing.C), nullptr) << "the fireball itself does not stay on the grid";
  EXPECT_EQ(game::GameDefine::NUMBER_SHOTS, moves) << "a booster costs no move";
  EXPECT_TRUE(RunUntil([] { return game::GameState::stateIngame == game::GameState::StateIngame::Free; }, 120));
  EXPECT_EQ(map->closingShot, map->shotNumber);
}

TEST_F(BlastBubblesRunTest, AShurikenClimbsWithItsPooledBlade) {
  game::Map* map = Play();
  ASSERT_NE(map, nullptr);
  game::Bunllet* bullet = game::MainObjControl::main->bunllet.Get();
  bullet->SetSpecialBunllet(game::Bunllet::Type::Shuriken, true, true);
  ASSERT_EQ(bullet->type, game::Bunllet::Type::Shuriken);
  ExpectPooledEffect(PoolItem::ShurikenEffect, [&] { bullet->Go({0, 1}); });
  const game::Vec2 landing = bullet->FlightCell();
  EXPECT_EQ(map->At(landing.R - 1, landing.C), nullptr);
  EXPECT_EQ(map->closingShot, map->shotNumber);
}

struct SceneSpecial {
  std::string name;
  TypeItem kind;
  PoolItem effect;
};

class SceneSpecials : public BlastBubblesRunTest, public ::testing::WithParamInterface<SceneSpecial> {};

TEST_P(SceneSpecials, ASpecialSetOffOnTheScenesGridShowsItsPooledEffect) {
  const SceneSpecial& tc = GetParam();
  game::Map* map = Play();
  ASSERT_NE(map, nullptr);
  const game::Vec2 at = PlaceSpecial(*map, tc.kind);
  ASSERT_NE(map->At(at.R, at.C), nullptr);
  ASSERT_EQ(map->At(at.R, at.C)->type, tc.kind);
  const std::int32_t before = [&] {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < map->row; ++i)
      for (std::int32_t j = 0; j < map->col; ++j) n += map->At(i, j) ? 1 : 0;
    return n;
  }();
  ExpectPooledEffect(tc.effect, [&] {
    switch (tc.kind) {
      case TypeItem::EggBomb: map->EggBomb(at.R, at.C); break;
      case TypeItem::Meteor: map->ActiveMeteor(at.R, at.C); break;
      default: map->ActiveStarBubble(at.R, at.C, TypeItem::None); break;
    }
  });
  EXPECT_EQ(map->At(at.R, at.C), nullptr);
  std::int32_t after = 0;
  for (std::int32_t i = 0; i < map->row; ++i)
    for (std::int32_t j = 0; j < map->col; ++j) after += map->At(i, j) ? 1 : 0;
  EXPECT_LT(after, before - 1) << "it hit more than itself";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneSpecials,
                         ::testing::Values(SceneSpecial{"egg_bomb_rockets", TypeItem::EggBomb, PoolItem::Rocket},
                                           SceneSpecial{"meteor_bees", TypeItem::Meteor, PoolItem::FlyingBee},
                                           SceneSpecial{"star_trails", TypeItem::StarBubble,
                                                        PoolItem::StarBubbleTrail}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
