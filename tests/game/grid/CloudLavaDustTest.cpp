// Clouds, lava and dust on small grids: the colours a cloud clears into, the second match from a cleared
// cloud, the lava lines and what they do to the cells they cross, and the dust's three hits.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "tests/game/grid/ShotFixture.h"

using game::GroupItem;
using game::TypeItem;
using game::Vec2;

namespace {

// Calls the grid's cloud, lava and dust code directly on hand-placed cells, mostly without a shot,
// and checks what each cell holds afterwards. Several of the picks are random and limited to rows
// counted from the lowest filled one, so SetUp fixes the seed and the tests refresh minRow through
// SetLowest once their cells are placed. Lava kinds are made by rewriting rows of the item-data
// table, which is done before any cell is placed. Item pointers kept from before a hit show
// whether a cell kept its item or got another.
class CloudLavaDustTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    game::GameState::state = game::GameState::State::Waiting;
    // A fixed seed makes the random picks the same on each run, so the count limits below cannot
    // fail by chance now and then.
    eng::Random::Global().Seed(3);
  }
  void SetLowest() { map->minRow = map->LowestOccupiedRow(); }
  // Collects the distinct results of n picks; a set of one element means that no pick differed.
  std::set<TypeItem> Draws(int n, TypeItem fallback) {
    std::set<TypeItem> seen;
    for (int i = 0; i < n; ++i) seen.insert(map->ConverCloudyToBubble(fallback, false));
    return seen;
  }
  // Makes the item-data row of `kind` a lava cell with the given direction flags (the shipped table has no
  // erupting lava kind).
  void MakeLava(TypeItem kind, std::array<bool, 6> flags) {
    for (game::ItemsData& row : sprites->spriteData)
      if (row.type == kind) {
        row.group = GroupItem::Lava;
        // Going by the tests below, flags 0 and 1 are the two upward directions, 3 is right and 4
        // is down left.
        row.lava = flags;
      }
    // Setup runs again after the table edit. A failed assertion here leaves only this helper, and
    // the calling test goes on.
    ASSERT_TRUE(sprites->Setup());
  }
  TypeItem KindAt(std::int32_t r, std::int32_t c) const {
    const game::Item* item = map->At(r, c);
    return item ? item->type : TypeItem::None;
  }
};

// ---- Clouds ----

TEST_F(CloudLavaDustTest, ACloudClearsIntoTheColoursOnTheBoardEachAsLikely) {
  Build(6);
  Place(TypeItem::red, 0, 0);
  Place(TypeItem::red, 0, 1);
  Place(TypeItem::red, 0, 2);
  Place(TypeItem::blue_1, 1, 5);
  Place(TypeItem::BlueCloudy, 2, 5);
  SetLowest();
  // Three red cells stand against one blue. A pick weighted by cells would give about 300 reds in
  // 400, an even pick between colours about 200, so the limits of 150 and 250 separate the two.
  int reds = 0;
  for (int i = 0; i < 400; ++i) {
    const TypeItem t = map->ConverCloudyToBubble(TypeItem::yellow, false);
    ASSERT_TRUE(t == TypeItem::red || t == TypeItem::blue_1) << game::TypeItemName(t);
    reds += t == TypeItem::red ? 1 : 0;
  }
  EXPECT_GT(reds, 150) << "whatever the number of cells of each colour";
  EXPECT_LT(reds, 250);
  // With the second argument true the fallback comes back unchanged, although red and blue are on
  // the board.
  EXPECT_EQ(map->ConverCloudyToBubble(TypeItem::yellow, true), TypeItem::yellow);
}

TEST_F(CloudLavaDustTest, WithoutAPlainBubbleInTheVisibleRowsTheCloudKeepsTheFallBack) {
  Build(20);
  Place(TypeItem::green, 2, 0);  // above the visible rows (5 to 15)
  // A stone puts the lowest row at 15 without adding a plain bubble that could be drawn.
  Place(TypeItem::Stone1, 15, 0);
  SetLowest();
  EXPECT_EQ(Draws(20, TypeItem::red), std::set<TypeItem>{TypeItem::red});
  EXPECT_EQ(map->GetTypeBubbuleCloudy(), TypeItem::green) << "the popped-cluster picker scans every row";
  map->Remove(2, 0, false);
  // Only the stone is left now, so the picker has no plain bubble to copy and returns its own
  // default.
  EXPECT_EQ(map->GetTypeBubbuleCloudy(), TypeItem::blue_1);
}

// The match from the first cleared cloud runs only while its cell still holds the item that cloud became.
TEST_F(CloudLavaDustTest, TheSecondMatchSkipsAFirstCloudCellThatNowHoldsAnotherItem) {
  Build(5);
  Place(TypeItem::BlueCloudy, 1, 1);
  Place(TypeItem::GreenCloudy, 1, 2);
  // The landing at (2, 2) touches both clouds, because row 1 sits half a cell to the right. Red is
  // the only plain colour on the board, so both can only become red.
  Land(TypeItem::red, 2, 2);
  ASSERT_EQ(KindAt(1, 1), TypeItem::red);
  // Swaps the item but keeps the colour. A test of colour alone would still let the match run, so
  // this shows that the item itself is compared.
  map->PopAndRemove(1, 1);
  Place(TypeItem::red, 1, 1);
  Seconds(0.5);
  EXPECT_EQ(KindAt(1, 1), TypeItem::red) << "three reds side by side, but no match ran";
  EXPECT_EQ(KindAt(1, 2), TypeItem::red);
  EXPECT_EQ(KindAt(2, 2), TypeItem::red);
  Seconds(0.5);
  // The shot still has to close when its second match is skipped.
  EXPECT_EQ(map->closedShots, 1u);
}

// ---- Lava ----

TEST_F(CloudLavaDustTest, LavaInRowOneEruptingUpLeftAndUpRightReachesRowZeroOnly) {
  // Row 1 sits half a cell right, so the upward neighbours of (1, 4) are (0, 4) and (0, 5). Each
  // line would go on through rows -1 and -2, which lie outside the grid.
  MakeLava(TypeItem::Stone1, {true, true, false, false, false, false});
  Build(6);
  game::Item* lava = Place(TypeItem::Stone1, 1, 4);
  Place(TypeItem::red, 0, 5);
  map->HitLava(lava);
  EXPECT_EQ(KindAt(1, 4), TypeItem::Lava_Broken) << "the first walk breaks the lava cell itself";
  EXPECT_EQ(KindAt(0, 4), TypeItem::Lava_Broken) << "an empty cell fills with broken lava";
  EXPECT_EQ(KindAt(0, 5), TypeItem::Lava_Broken) << "a single cell turns into broken lava";
  EXPECT_EQ(Occupied(), 3) << "rows -1 and -2 are skipped";
}

TEST_F(CloudLavaDustTest, ALavaLinePassesOverBlocksAndCreaturesAndSetsOffTheLavaItMeets) {
  MakeLava(TypeItem::Stone1, {false, false, false, true, false, false});
  for (game::ItemsData& row : sprites->spriteData)
    if (row.type == TypeItem::Mushroom) {
      row.group = GroupItem::Lava;
      row.lava = {false, false, false, false, true, false};
    }
  // The Mushroom row was edited directly and not through MakeLava, so Setup has to be run again
  // here.
  ASSERT_TRUE(sprites->Setup());
  Build(8);
  game::Item* lava = Place(TypeItem::Stone1, 2, 0);
  game::Item* ice = Place(TypeItem::Ice2, 2, 1);  // covers (2, 1) and (2, 2)
  Place(TypeItem::Mushroom, 2, 3);                 // another lava cell, erupting down left
  Place(TypeItem::AnimalAir, 4, 2);                // on the down-left line
  // The line to the right covers (2, 0), (2, 1), (2, 2) and (2, 3). The lava met at (2, 3) starts
  // a line of its own through (3, 2), (4, 2) and (5, 1).
  map->HitLava(lava);
  EXPECT_EQ(map->At(2, 1), ice);
  EXPECT_EQ(map->At(2, 2), ice);
  EXPECT_EQ(ice->type, TypeItem::Ice2) << "a multi-cell block stays";
  EXPECT_EQ(KindAt(2, 3), TypeItem::Lava_Broken) << "the lava it met erupted and broke";
  EXPECT_EQ(KindAt(3, 2), TypeItem::Lava_Broken) << "along its own down-left line";
  EXPECT_EQ(KindAt(4, 2), TypeItem::AnimalAir) << "a creature stays";
  EXPECT_EQ(KindAt(5, 1), TypeItem::Lava_Broken) << "and the line goes on beyond it";
  EXPECT_EQ(KindAt(2, 4), TypeItem::None) << "four cells a line, the erupting cell included";
}

TEST_F(CloudLavaDustTest, ABrokenLavaCellOnALineIsLeftAsItIs) {
  MakeLava(TypeItem::Stone1, {false, false, false, true, false, false});
  Build(4);
  game::Item* lava = Place(TypeItem::Stone1, 0, 0);
  game::Item* broken = Place(TypeItem::Lava_Broken, 0, 1);
  map->HitLava(lava);
  // Compares the pointer, not the kind: a fresh broken cell put in its place would look the same.
  EXPECT_EQ(map->At(0, 1), broken);
  EXPECT_EQ(KindAt(0, 0), TypeItem::Lava_Broken);
  // The fourth and last cell of the line, which shows that the broken cell did not stop it.
  EXPECT_EQ(KindAt(0, 3), TypeItem::Lava_Broken);
}

// ---- Dust ----

TEST_F(CloudLavaDustTest, DustHopsOnItsFirstTwoHitsAndIsDestroyedByTheThird) {
  Build(6);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::red, 0, c);
  for (std::int32_t c = 0; c < 10; ++c) Place(TypeItem::green, 1, c);
  // Taken before the switch and used as the dust afterwards, which relies on SwitchItem changing
  // the item in place.
  game::Item* dust = map->At(1, 4);
  map->SwitchItem(1, 4, TypeItem::Dust_Evils_Green);
  SetLowest();

  // Searches by group and not by kind, because the dust takes the colour of the bubble it hops
  // onto. Rows 0 and 1 are enough, as nothing stands lower.
  const auto findDust = [&]() -> game::Item* {
    for (std::int32_t r = 0; r < 2; ++r)
      for (std::int32_t c = 0; c < 11; ++c)
        if (game::Item* item = map->At(r, c); item && item->dataInfor.group == GroupItem::Dust_Evils) return item;
    return nullptr;
  };
  for (std::int32_t hit = 1; hit <= 2; ++hit) {
    map->HitDust(dust);
    EXPECT_EQ(dust->dataInfor.group, GroupItem::Bubble) << "hit " << hit << ": the old cell is plain again";
    EXPECT_EQ(dust->timeHitDust, 0);
    game::Item* moved = findDust();
    ASSERT_NE(moved, nullptr) << "hit " << hit;
    ASSERT_NE(moved, dust);
    EXPECT_EQ(moved->timeHitDust, hit) << "the count travels with the dust";
    dust = moved;
  }
  // Read before the third hit, since that hit changes the type to this plain colour.
  const TypeItem plain = game::MyMatth::ConverDustToBubble(dust->type);
  map->HitDust(dust);
  EXPECT_EQ(findDust(), nullptr) << "the third hit destroys it where it is";
  EXPECT_EQ(dust->type, plain);
}

TEST_F(CloudLavaDustTest, DustWithNoBubbleNearbyCountsTheHitAndStays) {
  Build(4);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::Stone1, 0, c);
  // Hangs from the stone row, so it is not about to fall and the hit counts.
  game::Item* dust = Place(TypeItem::Dust_Evils_Red, 1, 3);
  SetLowest();
  map->HitDust(dust);
  EXPECT_EQ(dust->type, TypeItem::Dust_Evils_Red);
  EXPECT_EQ(dust->timeHitDust, 1);
}

TEST_F(CloudLavaDustTest, DustAboutToFallIsNotHitAndItsOnlyFallingTargetsAreTakenAtLast) {
  Build(6);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::Stone1, 0, c);
  game::Item* dust = Place(TypeItem::Dust_Evils_Blue, 1, 3);
  game::Item* loose = Place(TypeItem::yellow, 4, 6);  // hangs on nothing
  SetLowest();
  // The picker turns down bubbles that are about to fall, and this is the only plain one. It is
  // refused 30 times and then accepted, so the search cannot go on without end.
  EXPECT_EQ(map->GetRandItem(1), loose) << "the 31st draw is taken whatever it is";
  // Row 4 is already the lowest filled row, so minRow stays right without another SetLowest.
  game::Item* falling = Place(TypeItem::Dust_Evils_Blue, 4, 2);
  map->HitDust(falling);
  EXPECT_EQ(falling->timeHitDust, 0) << "a dust cell about to fall ignores the hit";
  map->HitDust(dust);
  EXPECT_EQ(loose->type, TypeItem::Dust_Evils_Yellow);
}

TEST_F(CloudLavaDustTest, DustLandingOnAColourWithoutADustFormIsGone) {
  Build(4);
  for (std::int32_t c = 0; c < 11; ++c) Place(TypeItem::Stone1, 0, c);
  game::Item* dust = Place(TypeItem::Dust_Evils_Red, 1, 3);
  game::Item* cyan = Place(TypeItem::blue_2, 1, 4);
  SetLowest();
  map->HitDust(dust);
  EXPECT_EQ(dust->type, TypeItem::red);
  EXPECT_EQ(cyan->type, TypeItem::blue_2);
  // The count moves to the target even though no dust appears there, while the old cell is left as
  // plain red.
  EXPECT_EQ(cyan->timeHitDust, 1);
}

// ---- The splash flower's pick ----

TEST_F(CloudLavaDustTest, TheSplashPickTakesOnePlainBubbleOfTheLowerRowsOrNone) {
  Build(14);
  Place(TypeItem::red, 1, 0);  // above max(0, minRow - 8)
  Place(TypeItem::Stone1, 12, 0);
  SetLowest();
  // With the lowest row at 12 the pick starts at row 12 - 8 = 4. The red in row 1 is too high and
  // the stone is not a plain bubble.
  EXPECT_EQ(map->GetOneItem(), nullptr);
  game::Item* low = Place(TypeItem::green, 6, 4);
  // Row 6 is inside the range and holds the only candidate, so the result is certain whatever is
  // drawn.
  EXPECT_EQ(map->GetOneItem(), low);
}

}  // namespace
