// Cells that change kind in place, and the obstacles that take over a plain landing (Dracula, grass, bog
// bubble), on small grids whose cells and decorations come from the scene's real pools.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"
#include "tests/game/grid/ShotFixture.h"

using game::GameDefine;
using game::TypeItem;

namespace {

// Adds to the base shot fixture a real object pool on the map object, so a cell switched to
// another kind gets its decoration the way the scene gives it. The fixture also turns the map's
// own item source off and starts in a state where no level is being played.
class SwitchTest : public ShotTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below already use mapObject, map and sprites.
    ShotTest::SetUp();
    game::PoolTemplates::Register();
    pool = mapObject->AddComponent<game::PoolObj>();
    if (auto rows = game::PoolObj::LoadTable()) pool->listInputObj = std::move(*rows);
    pool->spriteManager = sprites;
    pool->ItemParent = mapObject;
    // Setup() comes after the input list, the sprite manager and the parent are in place, so the
    // pool is built from all three.
    pool->Setup();
    map->itemSource = nullptr;
    sprites->bogBubbleLevels = {"dracula_0", "dracula_1", "dracula_2", "dracula_3"};
    // Tests that depend on the game state set it themselves, as the small creature test does with
    // GameWin and Ingame.
    game::GameState::state = game::GameState::State::Waiting;
  }

  // The name of the cell's decoration object ("" without one).
  static std::string Decoration(const game::Item* item) {
    // A cell without a decoration has a null child here. The empty string therefore stands for "no
    // decoration" in the table below and can be compared like any name.
    const eng::GameObject* child = item->chirld.Get();
    return child ? child->Name() : "";
  }

  game::PoolObj* pool = nullptr;
};

// One switch: a cell of kind from is placed and then switched to kind to. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct SwitchCase {
  std::string name;
  TypeItem from;
  TypeItem to;
  std::string decoration;  // after the switch
};

class SwitchRow : public SwitchTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchRow, DropsTheOldGroupsDecorationAndDressesTheNewKind) {
  const SwitchCase& tc = GetParam();
  Build(3);
  game::Item* item = Place(tc.from, 1, 1);
  // A copy of the reference, taken before the switch, because item->chirld may point to another
  // decoration afterwards and the old one could then no longer be checked.
  const eng::Ref<eng::GameObject> before = item->chirld;
  map->SwitchItem(1, 1, tc.to);
  EXPECT_EQ(map->At(1, 1), item) << "the same object stays in its cell";
  EXPECT_EQ(item->type, tc.to);
  EXPECT_EQ(item->dataInfor.type, tc.to);
  EXPECT_EQ(Decoration(item), tc.decoration);
  // Told apart by id: a freed decoration's memory may hold the new one.
  if (const eng::GameObject* old = before.Get(); old && !(before == item->chirld)) {
    // Reached only when the old decoration still exists and is not the one the cell wears now.
    // Rows whose first kind had no decoration skip this check.
    EXPECT_FALSE(old->ActiveSelf()) << "the old decoration is back in its pool";
  }
}

// The rows cover dressing, undressing and redressing: red to Bud must gain "Bud", BlueCloudy to
// red must end bare, and poison to poison must wear a counter again. A cloud is expected to have
// no decoration object of its own.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchRow,
    ::testing::Values(SwitchCase{"poison_to_poison_gets_a_new_counter", TypeItem::Poison_red, TypeItem::Poison_blue_1,
                                 "NumberNegative"},
                      SwitchCase{"plain_to_add_step", TypeItem::red, TypeItem::AddStep_red, "NumberPositive"},
                      SwitchCase{"cloud_to_plain", TypeItem::BlueCloudy, TypeItem::red, ""},
                      SwitchCase{"dust_to_plain", TypeItem::Dust_Evils_Red, TypeItem::red, ""},
                      SwitchCase{"double_loses_its_shield", TypeItem::Double_red, TypeItem::red, ""},
                      SwitchCase{"broken_lava_is_hit", TypeItem::Lava_Broken, TypeItem::Lava_Broken_Hit,
                                 "Lava_Broken_Hit"},
                      SwitchCase{"plain_to_bud", TypeItem::red, TypeItem::Bud, "Bud"},
                      SwitchCase{"plain_to_pod", TypeItem::red, TypeItem::Pod, "Pod"},
                      SwitchCase{"plain_to_dust", TypeItem::red, TypeItem::Dust_Evils_Blue, "Dust_Evils"},
                      SwitchCase{"plain_to_cloud", TypeItem::red, TypeItem::RedCloudy, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(SwitchTest, PlasterAlwaysRestartsItsCounterAtFive) {
  Build(3);
  game::Item* item = Place(TypeItem::PlasterBubble, 1, 1);
  // Lowered to 2 so that a restart can be told from a counter that was merely kept. The switch
  // goes from plaster to plaster, so an early return for an unchanged kind would leave 2 and fail.
  item->dataInfor.valueBad = 2;
  map->SwitchItem(1, 1, TypeItem::PlasterBubble);
  EXPECT_FLOAT_EQ(item->dataInfor.valueBad, 5);
  EXPECT_EQ(Decoration(item), "NumberPlaster");
  map->SwitchItem(1, 1, TypeItem::red);
  map->SwitchItem(1, 1, TypeItem::PlasterBubble);
  EXPECT_FLOAT_EQ(item->dataInfor.valueBad, 5);
}

TEST_F(SwitchTest, AnEmptyCellChangesNothing) {
  Build(3);
  map->SwitchItem(1, 1, TypeItem::red);
  map->Switch(1, 1, TypeItem::red);
  EXPECT_EQ(map->At(1, 1), nullptr);
}

TEST_F(SwitchTest, ASmallCreatureSwitchedAwayLosesTheLevelOnlyWhileItIsPlayed) {
  Build(3);
  // Two creatures are needed because each switch uses one up: the first under GameWin, the second
  // under Ingame.
  Place(TypeItem::Dragon_small, 1, 1);
  Place(TypeItem::Dragon_small, 1, 3);
  game::GameState::state = game::GameState::State::GameWin;
  map->SwitchItem(1, 1, TypeItem::PlasterBubble);
  EXPECT_EQ(game::GameState::state, game::GameState::State::GameWin) << "a won level stays won";
  game::GameState::state = game::GameState::State::Ingame;
  map->SwitchItem(1, 3, TypeItem::PlasterBubble);
  EXPECT_EQ(game::GameState::state, game::GameState::State::GameOver);
}

struct DraculaCase {
  std::string name;
  float hits;
  bool dies;
};

class DraculaBite : public SwitchTest, public ::testing::WithParamInterface<DraculaCase> {};

// (2, 2) is even: (1, 2) is one of its neighbours.
TEST_P(DraculaBite, TheDraculaEatsTheLandedBubbleAndClosesTheShot) {
  const DraculaCase& tc = GetParam();
  Build(4);
  Place(TypeItem::Stone1, 0, 2);  // holds the obstacle up when the shot closes
  game::Item* dracula = Place(TypeItem::Dracula, 1, 2);
  dracula->dataInfor.valueBad = tc.hits;
  Land(TypeItem::red, 2, 2);
  EXPECT_TRUE(map->isHaveDracula);
  ASSERT_NE(dracula->render.Get(), nullptr);
  // The picture index is the hits left after the bite: 3 hits show dracula_2 and 1 hit shows
  // dracula_0, although valueBad is only checked after the delay.
  EXPECT_EQ(dracula->render.Get()->GetSprite(),
            eng::Graphics::GetSprite("dracula_" + std::to_string(static_cast<int>(tc.hits) - 1)))
      << "its picture shows the hit at once";
  EXPECT_NE(map->At(2, 2), nullptr) << "the bite comes 0.25 s later";
  Seconds(0.3);
  EXPECT_EQ(map->At(2, 2), nullptr);
  // One comparison serves both rows: with 3 hits the cell must still be held, with 1 hit it must
  // be empty.
  EXPECT_EQ(map->At(1, 2) == nullptr, tc.dies);
  if (!tc.dies) {
    EXPECT_FLOAT_EQ(dracula->dataInfor.valueBad, tc.hits - 1);
  }
  Seconds(0.1);
  EXPECT_EQ(map->closedShots, 1u);
}

INSTANTIATE_TEST_SUITE_P(Hits, DraculaBite,
                         ::testing::Values(DraculaCase{"three_hits", 3, false}, DraculaCase{"last_hit", 1, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SwitchTest, ABombOrASmallCreatureNextToTheLandingKeepsTheDraculaAway) {
  Build(4);
  Place(TypeItem::Dracula, 1, 2);
  Place(TypeItem::Bomb, 2, 1);
  Place(TypeItem::colorless, 2, 3);
  Land(TypeItem::red, 2, 2);
  EXPECT_FALSE(map->isHaveDracula);
  EXPECT_NE(map->At(2, 3), nullptr) << "with a special near, no colourless neighbour pops";

  Build(4);
  Place(TypeItem::Dracula, 1, 2);
  Place(TypeItem::Dragon_small, 2, 1);
  Place(TypeItem::colorless, 2, 3);
  Seconds(1.0);
  Land(TypeItem::red, 2, 2);
  EXPECT_FALSE(map->isHaveDracula);
  EXPECT_EQ(map->At(2, 3), nullptr) << "the colourless neighbour still pops";
}

TEST_F(SwitchTest, GrassOvergrowsAMissButNotAMatch) {
  Build(4);
  Place(TypeItem::Stone1, 0, 2);
  Place(TypeItem::Grass, 1, 2);
  Land(TypeItem::red, 2, 2);
  EXPECT_TRUE(map->isHaveGrass);
  Seconds(0.6);
  ASSERT_NE(map->At(2, 2), nullptr);
  EXPECT_EQ(map->At(2, 2)->type, TypeItem::Grass);
  EXPECT_EQ(map->closedShots, 1u);

  Place(TypeItem::blue_1, 3, 1);
  Place(TypeItem::blue_1, 3, 2);
  // (3, 1) touches the landing cell and (3, 2) touches (3, 1), so this blue makes three. The grass
  // grown at (2, 2) touches it as well, and isHaveGrass was true after the first landing, so the
  // check also proves that the flag is renewed.
  Land(TypeItem::blue_1, 2, 1);
  EXPECT_FALSE(map->isHaveGrass) << "a landing that matched is not overgrown";
}

TEST_F(SwitchTest, AGrassTurnAfterALateCloudCloseDoesNotCloseTheShotASecondTime) {
  Build(4);
  Place(TypeItem::Grass, 1, 2);
  Place(TypeItem::BlueCloudy, 1, 1);
  Place(TypeItem::green, 0, 0);
  // In even row 2 the landing cell touches both (1, 1) and (1, 2), so the cloud and the grass
  // react to the same shot and could each close it.
  Land(TypeItem::red, 2, 2);
  Seconds(1.5);
  EXPECT_EQ(map->closedShots, 1u);
}

TEST_F(SwitchTest, TheBogBubbleSwallowsAMissedBubbleAtOnce) {
  Build(4);
  Place(TypeItem::Stone1, 0, 2);
  game::Item* bog = Place(TypeItem::BogBubble2, 1, 2);
  Land(TypeItem::red, 2, 2);
  EXPECT_TRUE(map->isHaveBogBubble2);
  EXPECT_EQ(map->At(2, 2), nullptr) << "taken off the grid and parked at once";
  EXPECT_EQ(map->At(1, 2), bog);
  eng::GameObject* spiral = eng::GameObject::Find("BogBubbleSpiral");
  ASSERT_NE(spiral, nullptr);
  EXPECT_TRUE(spiral->ActiveSelf());
  // The spiral hangs on the bog bubble, not on the swallowed one, which has already left the grid.
  EXPECT_EQ(spiral->transform().Parent(), &bog->gameObject());
  Seconds(0.8);
  EXPECT_FALSE(spiral->ActiveSelf()) << "back in its pool when the swallow ends";
  EXPECT_EQ(map->closedShots, 1u);
}

}  // namespace
