// The shipped levels with the obstacles that change between shots, in the real gameplay scene: their
// decorations come from the scene's pools with their controllers bound, the level build has recoloured the
// group bubbles to colours on the board, the scene's references are whole, and real landings count the
// plaster down and grow the flowers.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextLabel.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/MapData.h"
#include "game/grid/MyMatth.h"
#include "game/items/CreateBubbleCtr.h"
#include "game/items/GroupBubbleCtr.h"
#include "game/items/Item.h"
#include "game/items/PowerFlowerCtr.h"
#include "game/items/SplashFlowerCtr.h"
#include "tests/game/screens/GameRunFixture.h"

using game::TypeItem;

namespace {

// The first shipped level whose file holds a cell of `code`, or 0.
std::int32_t LevelWith(std::int32_t code) {
  // The level list has to be loaded before levelNums is read. A failed load gives the same 0 as
  // finding nothing.
  if (!game::MapData::LoadMap()) return 0;
  // The index counts from 0 and level numbers from 1, so a match at index 4 returns 5. Levels that
  // cannot be read are skipped.
  for (std::size_t i = 0; i < game::MapData::levelNums.size(); ++i) {
    const auto level = game::MapData::GetMapBubbleShooter(static_cast<int>(i));
    if (!level) continue;
    for (const auto& row : level->bubbles)
      for (std::int32_t v : row)
        if (v == code) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

// Goes through the grid row by row. An item met at several cells is listed only for the one that
// IsMain accepts, so sizes and loops below deal with items, not cells.
std::vector<game::Item*> CellsOf(const game::Map& map, TypeItem kind) {
  std::vector<game::Item*> cells;
  for (std::int32_t r = 0; r < map.row; ++r)
    for (std::int32_t c = 0; c < map.col; ++c)
      if (game::Item* item = map.At(r, c); item && item->type == kind && item->IsMain(r, c)) cells.push_back(item);
  return cells;
}

// The placeholder makes a missing label fail as a readable text mismatch instead of a null
// dereference.
std::string Label(const game::Item& item) {
  const eng::TextLabel* label = item.textMesh.Get();
  return label ? label->text : "<no label>";
}

class ObstacleLevelsRunTest : public GameRunTest {
 protected:
  // Returns null when no level matches or play is not reached, so callers must assert on the
  // result. It uses EXPECT because ASSERT needs a function that returns void. Wiring gaps are
  // gathered into one message and fail the test, but the map is still returned.
  game::Map* Open(std::int32_t code) {
    const std::int32_t level = LevelWith(code);
    EXPECT_GT(level, 0) << "no shipped level holds code " << code;
    if (level == 0) return nullptr;
    game::Map* map = OpenLevel(level);
    if (!map || !UntilPlay()) return nullptr;
    const std::vector<eng::WiringGap> gaps = eng::Wiring::CheckScene(game::MAIN_SCENE);
    std::string text;
    for (const eng::WiringGap& gap : gaps) text += "\n  " + gap.Text();
    EXPECT_TRUE(gaps.empty()) << text;
    return map;
  }
  // A free cell of the spare rows, far from everything, for a landing that touches nothing.
  static game::Vec2 FreeBelow(const game::Map& map, std::int32_t c) {
    // Starts at the lowest occupied row, since column c may already be empty there, and moves down
    // until it finds a gap. It relies on column c having one.
    std::int32_t r = map.LowestOccupiedRow();
    while (map.At(r, c) != nullptr) ++r;
    return {r, c};
  }
};

TEST_F(ObstacleLevelsRunTest, PlasterAndTimePoisonShowTheirCountersAndALandingCountsThePlasterDown) {
  game::Map* map = Open(96);
  ASSERT_NE(map, nullptr);
  const std::vector<game::Item*> plasters = CellsOf(*map, TypeItem::PlasterBubble);
  const std::vector<game::Item*> poisons = CellsOf(*map, TypeItem::TimePoisonBubble);
  ASSERT_FALSE(plasters.empty());
  ASSERT_FALSE(poisons.empty());
  for (const game::Item* p : plasters) EXPECT_EQ(Label(*p), "5");
  for (const game::Item* p : poisons) EXPECT_EQ(Label(*p), "3");
  EXPECT_EQ(map->listPlasterBubbles.size(), plasters.size());

  const game::Vec2 at = FreeBelow(*map, 5);
  // Lands the bubble directly, without aiming or flight, so the outcome does not depend on the
  // gun.
  map->InsertBunllet(game::Bunllet::Type::Normal, at, map->sprites->GetData(TypeItem::blue_2), {0, 1},
                     map->GetWorldPos(at.R, at.C));
  // No frame has run since the landing, so the plaster must count down inside InsertBunllet
  // itself. The poison is checked only after 90 frames, because it counts later, when the shot is
  // closed.
  for (const game::Item* p : plasters) EXPECT_EQ(Label(*p), "4");
  Frames(90);
  for (const game::Item* p : poisons) EXPECT_EQ(Label(*p), "2") << "counted in the shot's close";
}

TEST_F(ObstacleLevelsRunTest, GroupBubblesAndCreatorsCarryTheirControllersAndTakeColoursOnTheBoard) {
  game::Map* map = Open(118);
  ASSERT_NE(map, nullptr);
  // Brings the live colours up to date first, so the comparison below is made against the board as
  // it now stands.
  map->CheckLiveBubbule();
  const std::vector<TypeItem> live = map->LiveColours();
  ASSERT_FALSE(map->listGroupColorBubbles.empty());
  for (game::Item* group : map->listGroupColorBubbles) {
    ASSERT_NE(group->groupBubbleCtr.Get(), nullptr) << game::TypeItemName(group->type);
    EXPECT_FALSE(group->groupBubbleCtr.Get()->bubbleRenders.empty());
    // Group kinds are separate from the plain ones in the live list, so each is mapped to its
    // plain colour before the search.
    const TypeItem colour = game::MyMatth::ConvertGroupColorBubbleToNormal(group->type);
    EXPECT_NE(std::find(live.begin(), live.end(), colour), live.end())
        << game::TypeItemName(group->type) << " was recoloured at the level start to a colour on the board";
  }
  // A shot's close gives every colour changer a colour on the board, shown by its own picture.
  const std::vector<game::Item*> changers = CellsOf(*map, TypeItem::ChangeBubble2);
  ASSERT_FALSE(changers.empty());
  // Asserted before the list is indexed with changeBubbleType further down. A shorter list would
  // put that index out of range.
  ASSERT_EQ(map->sprites->changeBubble2Sprs.size(), 7u) << "one picture per plain colour";
  const game::Vec2 at = FreeBelow(*map, 5);
  map->InsertBunllet(game::Bunllet::Type::Normal, at, map->sprites->GetData(TypeItem::blue_2), {0, 1},
                     map->GetWorldPos(at.R, at.C));
  Frames(90);
  for (const game::Item* changer : changers) {
    // A changer may have left its cell during the 90 frames, and only those still in place are
    // held to showing a picture.
    if (map->At(changer->row, changer->col) != changer) continue;
    const eng::Sprite* shown = changer->render.Get() ? changer->render.Get()->GetSprite() : nullptr;
    ASSERT_NE(shown, nullptr) << "the colour changer lost its picture";
    EXPECT_EQ(shown, eng::Graphics::GetSprite(map->sprites->changeBubble2Sprs[static_cast<std::size_t>(changer->changeBubbleType)]));
  }
  const std::vector<game::Item*> creators = CellsOf(*map, TypeItem::CreateBubble);
  ASSERT_FALSE(creators.empty());
  // Creators are gathered after the landing has played out, so they must be back in "idle" on
  // track 0 by then, not just at the level start.
  for (game::Item* creator : creators) {
    game::CreateBubbleCtr* ctr = creator->createBubbleCtr.Get();
    ASSERT_NE(ctr, nullptr);
    ASSERT_NE(ctr->skeletonAnimation.Get(), nullptr);
    EXPECT_EQ(ctr->skeletonAnimation.Get()->CurrentAnimationName(0), "idle");
  }
}

TEST_F(ObstacleLevelsRunTest, FlowersGetTheirControllersAndGrowWithALandingThatMissesThem) {
  game::Map* map = Open(62);
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->listItemPowerFlower.empty());
  ASSERT_FALSE(map->listItemSplashFlower.empty());
  game::PowerFlowerCtr* power = map->listItemPowerFlower.front()->powerFlower.Get();
  game::SplashFlowerCtr* splash = map->listItemSplashFlower.front()->splashFlower.Get();
  ASSERT_NE(power, nullptr);
  ASSERT_NE(splash, nullptr);
  for (const auto& petal : power->skeAni_Obj) ASSERT_NE(petal.Get(), nullptr);
  // Both values are read before the landing, to be compared with those after it. The first also
  // picks the entry to check: if it was 1, it must become 2 and entry 1 must be playing "open".
  const std::int32_t petals = power->t;
  const std::int32_t stage = splash->t;
  // The starting values must be below 3 for the checks to make sense; from 2, the highest
  // accepted, the landing is expected to give 3.
  ASSERT_LT(petals, 3);
  ASSERT_LT(stage, 3);

  const game::Vec2 at = FreeBelow(*map, 0);
  map->InsertBunllet(game::Bunllet::Type::Normal, at, map->sprites->GetData(TypeItem::blue_2), {0, 1},
                     map->GetWorldPos(at.R, at.C));
  // Checked without running a frame, so both flowers must advance within the landing call.
  EXPECT_EQ(power->t, petals + 1);
  EXPECT_EQ(splash->t, stage + 1);
  EXPECT_EQ(power->skeAni_Obj[static_cast<std::size_t>(petals)].Get()->CurrentAnimationName(0), "open");
}

}  // namespace
