/*
 * Checks how SpriteManager turns item rows into lookups by code and by kind, an effect table and
 * random draws. Rows go into spriteData, Setup builds the lookup tables from them, and the getters
 * are then asked for known and missing entries. Draws also depend on the colour counts in the map
 * and on the global random seed, so the fixture sets both. One fixture uses five handmade rows
 * with telling values, the other loads the real table and pins the rules other board code needs.
 * Log lines are captured because several fallbacks differ only in whether they report.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/Map.h"

using game::GroupItem;
using game::ItemsData;
using game::SpriteManager;
using game::TypeItem;

namespace {

ItemsData Row(TypeItem type, int id, int layer, GroupItem group = GroupItem::Bubble, std::string effect = "",
              float duration = 0.0f) {
  ItemsData d;
  d.type = type;
  d.ID = id;
  d.layer = layer;
  d.group = group;
  d.sprite = game::TypeItemName(type);
  d.effect = std::move(effect);
  d.durationEffect = duration;
  d.preloadNumber = 3;
  return d;
}

// A small table whose row 0 is not blue_1, so the two fallbacks can be told apart.
class SpriteManagerTest : public ::testing::Test {
 protected:
  // Seed, map and rows, including the late rotation edit, are all in place before Setup builds the
  // tables.
  void SetUp() override {
    eng::Random::SetGlobalSeed(7);
    sprites.map = &map;
    // Values are chosen to show which row answered: layers all differ, row 1 (layer 22) is the
    // layer fallback, and fx_red appears three times with durations 0.5, 2 and 3.
    sprites.spriteData = {
        Row(TypeItem::red, 3, 11, GroupItem::Bubble, "fx_red", 0.5f),
        Row(TypeItem::green, 2, 22, GroupItem::Bubble, "fx_green", 1.0f),
        Row(TypeItem::blue_1, 7, 33, GroupItem::Bubble, "fx_red", 2.0f),
        Row(TypeItem::Stone1, 25, 44, GroupItem::Stone),
        Row(TypeItem::D_red, 13, 55, GroupItem::Dragon, "fx_red", 3.0f),
    };
    // Index 3 is Stone1; reordering the rows above means changing this index too.
    sprites.spriteData[3].rotation = 60;
    ASSERT_TRUE(sprites.Setup());
  }

  // The reset comes first so that colours from an earlier call do not still count as present. An
  // empty list therefore gives a board without colours.
  void Present(std::initializer_list<TypeItem> colours) {
    map.ResetBubbleManager();
    for (TypeItem c : colours) map.bubbleManager[c] = 2;
  }

  // A kind that is never drawn gets no key, so the size of the result is the number of distinct
  // kinds drawn.
  std::map<TypeItem, int> Draw(int n, bool special) {
    std::map<TypeItem, int> seen;
    for (int i = 0; i < n; ++i) ++seen[special ? sprites.GetRandSpecialType() : sprites.GetRandType()];
    return seen;
  }

  // Declared before sprites, which points to it, so it is destroyed after the manager.
  game::Map map;
  SpriteManager sprites;
};

// GetData has an overload for int codes and one for kinds; 25 and Stone1 reach the same row by the
// two routes.
TEST_F(SpriteManagerTest, LookupsHandOutCopiesOfTheirRow) {
  ItemsData stone = sprites.GetData(25);
  EXPECT_EQ(stone.type, TypeItem::Stone1);
  stone.valueBad = 9.0f;
  EXPECT_EQ(sprites.GetData(TypeItem::Stone1).valueBad, 0.0f);
  EXPECT_EQ(sprites.GetID(TypeItem::D_red), 13);
  EXPECT_EQ(sprites.GetGroup(TypeItem::Stone1), GroupItem::Stone);
  EXPECT_EQ(sprites.GetRotation(TypeItem::Stone1), 60);
  EXPECT_EQ(sprites.GetLayer(2), 22);
}

// Codes far from the table's usual range (negative, very large) are still found, and a second Setup forgets
// the rows of the first.
TEST_F(SpriteManagerTest, LookupsCoverOddCodesAndFollowASecondSetup) {
  SpriteManager s;
  // Neither -4 nor 1 << 20 (1,048,576) would suit a plain array indexed by code.
  s.spriteData = {Row(TypeItem::red, -4, 1), Row(TypeItem::green, 1 << 20, 2), Row(TypeItem::yellow, 40, 3)};
  ASSERT_TRUE(s.Setup());
  eng::LogCapture log;
  EXPECT_EQ(s.GetData(-4).type, TypeItem::red);
  EXPECT_EQ(s.GetData(1 << 20).type, TypeItem::green);
  EXPECT_EQ(s.GetLayer(40), 3);
  EXPECT_EQ(s.GetID(TypeItem::green), 1 << 20);
  EXPECT_TRUE(log.Lines().empty());

  // Red stays but its code moves from -4 to 6, so a leftover kind entry would still answer -4.
  // Yellow is dropped and must report 0.
  s.spriteData = {Row(TypeItem::blue_1, 5, 7), Row(TypeItem::red, 6, 8)};
  ASSERT_TRUE(s.Setup());
  EXPECT_EQ(s.GetData(-4).type, TypeItem::blue_1);  // row 0: the code is gone
  EXPECT_EQ(s.GetLayer(40), 8);                     // row 1's layer
  EXPECT_EQ(s.GetID(TypeItem::yellow), 0);
  EXPECT_EQ(s.GetID(TypeItem::red), 6);
  EXPECT_EQ(log.Count("UnKnow ID : -4", eng::LogLevel::Warning), 1);
}

// The fallback row keeps its own ID, 3 and not 999, so the caller gets an ordinary red item and
// the log is the sign of the miss.
TEST_F(SpriteManagerTest, UnknownCodeLogsAndFallsBackToRowZero) {
  eng::LogCapture log;
  ItemsData d = sprites.GetData(999);
  EXPECT_EQ(d.type, TypeItem::red);
  EXPECT_EQ(d.ID, 3);
  // ASSERT rather than EXPECT: with no captured line, indexing Lines() below would read past the
  // end.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "UnKnow ID : 999");
}

TEST_F(SpriteManagerTest, UnknownKindLogsItsNameAndFallsBackToBlue) {
  eng::LogCapture log;
  EXPECT_EQ(sprites.GetData(TypeItem::PigCenter).type, TypeItem::blue_1);
  // No row has this kind either; the message then shows the number 23 where PigCenter showed a
  // name.
  EXPECT_EQ(sprites.GetData(static_cast<TypeItem>(23)).type, TypeItem::blue_1);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Bug Select new Bubble :PigCenter");
  EXPECT_EQ(log.Lines()[1].text, "Bug Select new Bubble :23");
}

// A missing ID comes back as 0, which the designer table leaves unused as a code, as
// CodesFollowTheLevelAndGridRules checks.
TEST_F(SpriteManagerTest, QuietFallbacksOfTheSmallLookups) {
  eng::LogCapture log;
  EXPECT_EQ(sprites.GetGroup(TypeItem::PigCenter), GroupItem::Bubble);
  EXPECT_EQ(sprites.GetID(TypeItem::PigCenter), 0);
  EXPECT_EQ(sprites.GetRotation(TypeItem::PigCenter), 0);
  EXPECT_EQ(sprites.GetLayer(999), 22);  // row 1's layer, not row 0's
  EXPECT_TRUE(log.Lines().empty());
}

// Four rows name an effect but share two templates. The earliest row of a template gets the entry,
// and dataFix sends later kinds to that row's kind: blue_1 and D_red lead to red. Leading kinds
// are not in dataFix themselves.
TEST_F(SpriteManagerTest, EffectTableHasOneEntryPerTemplate) {
  const game::EffectTable& fx = sprites.Effects();
  ASSERT_EQ(fx.listType.size(), 2u);
  EXPECT_EQ(fx.listType[0].type, TypeItem::red);
  EXPECT_EQ(fx.listType[0].effectTemplate, "fx_red");
  EXPECT_FLOAT_EQ(fx.listType[0].duration, 0.5f);  // the leading row's duration wins
  // Three rows share fx_red with a preload of 3 each; the entry holds 3, not the sum 9.
  EXPECT_FLOAT_EQ(fx.listType[0].preloadNumber, 3.0f);
  EXPECT_TRUE(fx.listType[0].name.empty());
  EXPECT_EQ(fx.listType[1].type, TypeItem::green);
  const std::map<TypeItem, TypeItem> fix = {{TypeItem::blue_1, TypeItem::red}, {TypeItem::D_red, TypeItem::red}};
  EXPECT_EQ(fx.dataFix, fix);  // Stone1 has no effect and appears nowhere
}

TEST_F(SpriteManagerTest, ListBubbleKeepsItsFixedOrder) {
  const std::vector<TypeItem> order = {TypeItem::blue_1,   TypeItem::blue_2, TypeItem::green, TypeItem::purple_1,
                                       TypeItem::purple_2, TypeItem::red,    TypeItem::yellow};
  EXPECT_EQ(sprites.listBubble, order);
}

// The first pass repeats code 2 under another kind, the second repeats green under a new code.
// Both must fail, since either would make one of the two lookups ambiguous.
TEST_F(SpriteManagerTest, RepeatedIdOrTypeStopsTheTableThere) {
  for (bool repeatId : {true, false}) {
    SpriteManager s;
    s.spriteData = {Row(TypeItem::blue_1, 7, 0), Row(TypeItem::green, 2, 0),
                    repeatId ? Row(TypeItem::red, 2, 0) : Row(TypeItem::green, 3, 0), Row(TypeItem::yellow, 6, 0)};
    eng::LogCapture log;
    EXPECT_FALSE(s.Setup());
    EXPECT_EQ(log.Count("the table stops there", eng::LogLevel::Error), 1);
    // The two rows before the repeat stay usable. Yellow is valid but comes after it, so it is
    // never entered.
    EXPECT_EQ(s.data.size(), 2u);
    EXPECT_EQ(s.typeData.count(TypeItem::yellow), 0u);
  }
}

TEST_F(SpriteManagerTest, RandTypeDrawsOnlyPresentColours) {
  Present({TypeItem::red, TypeItem::yellow});
  std::map<TypeItem, int> seen = Draw(200, false);
  // Checked before the indexing below, because operator[] on a map would add a missing colour with
  // count 0.
  ASSERT_EQ(seen.size(), 2u);
  // Even odds give about 100 of 200 draws with a standard deviation near 7, so 60 leaves ample
  // room if the seed changes.
  EXPECT_GT(seen[TypeItem::red], 60);
  EXPECT_GT(seen[TypeItem::yellow], 60);

  Present({});
  EXPECT_EQ(sprites.GetRandType(), TypeItem::blue_1);
  // A manager without a map acts like one with an empty board.
  sprites.map = nullptr;
  EXPECT_EQ(sprites.GetRandType(), TypeItem::blue_1);
}

// The pool has a poison and an add-step kind for each present colour plus four kinds that need no
// colour: 2 + 4 = 6 for green alone, 4 for an empty board and 14 + 4 = 18 for all seven colours.
TEST_F(SpriteManagerTest, RandSpecialTypeFitsTheBoard) {
  Present({TypeItem::green});
  std::map<TypeItem, int> seen = Draw(1200, true);
  const std::set<TypeItem> expected = {TypeItem::Poison_green, TypeItem::AddStep_green, TypeItem::Stone1,
                                       TypeItem::Bomb, TypeItem::Bomb_2, TypeItem::EggBomb};
  ASSERT_EQ(seen.size(), expected.size());
  for (const auto& [type, n] : seen) {
    EXPECT_TRUE(expected.count(type)) << game::TypeItemName(type);
    EXPECT_GT(n, 140) << game::TypeItemName(type);  // about 200 each
  }

  Present({});
  EXPECT_EQ(Draw(300, true).size(), 4u);
  Present({TypeItem::blue_1, TypeItem::blue_2, TypeItem::green, TypeItem::red, TypeItem::purple_1,
           TypeItem::purple_2, TypeItem::yellow});
  // About 111 draws per kind, so missing one of the 18 by chance is practically impossible.
  std::map<TypeItem, int> all = Draw(2000, true);
  EXPECT_EQ(all.size(), 18u);
  EXPECT_TRUE(all.count(TypeItem::Poison_purple_2));
  EXPECT_TRUE(all.count(TypeItem::AddStep_yellow));
}

// Both runs need the same board and the same number of draws after seeding; an extra draw in
// between would shift the sequence. Three colours over 20 draws give about 3.5 billion sequences,
// so a match is no accident.
TEST_F(SpriteManagerTest, SameSeedSameDraws) {
  Present({TypeItem::blue_1, TypeItem::red, TypeItem::yellow});
  eng::Random::SetGlobalSeed(99);
  std::vector<TypeItem> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(sprites.GetRandType());
  eng::Random::SetGlobalSeed(99);
  for (int i = 0; i < 20; ++i) b.push_back(sprites.GetRandType());
  EXPECT_EQ(a, b);
}

TEST(SpriteManagerTableTest, BrokenTablesAreRefused) {
  struct Case {
    const char* text;
    const char* log;
  };
  // Each text has a single defect: cut-off JSON, a bad type, then a bad group on an otherwise good
  // row. This way the expected message can come from one cause.
  const Case cases[] = {
      {"{\"spriteData\": [", "is not JSON"},
      {"{\"spriteData\": [{\"type\": \"blue_9\", \"ID\": 1}]}", "unknown type \"blue_9\""},
      {"{\"spriteData\": [{\"type\": \"red\", \"ID\": 3, \"group\": \"Rubber\"}]}", "unknown group \"Rubber\""},
  };
  for (const Case& c : cases) {
    eng::Resources::Provide("Test/items", c.text);
    eng::LogCapture log;
    EXPECT_FALSE(SpriteManager::LoadTable("Test/items").has_value()) << c.text;
    EXPECT_TRUE(log.Contains(c.log, eng::LogLevel::Error)) << c.text;
  }
  // Removes the last broken text so later tests do not find it. The loop uses EXPECT, so a failed
  // case still gets here.
  eng::Resources::ClearProvided();
  eng::LogCapture log;
  EXPECT_FALSE(SpriteManager::LoadTable("Test/none").has_value());
  EXPECT_TRUE(log.Contains("item-data table missing: Test/none", eng::LogLevel::Error));
}

// The committed designer table: every rule the board's code relies on for codes, groups and sizes.
class ItemsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto rows = SpriteManager::LoadTable();
    ASSERT_TRUE(rows.has_value());
    sprites.spriteData = *rows;
    // Capturing starts after loading, so the emptiness check covers what Setup logs. A fatal
    // failure in SetUp keeps the test body from running.
    eng::LogCapture log;
    ASSERT_TRUE(sprites.Setup());
    ASSERT_TRUE(log.Lines().empty());
  }
  // Uses at(), which throws for a missing code; GetData would answer with row 0 and could hide the
  // gap.
  TypeItem KindOf(int code) const { return sprites.data.at(code).type; }
  SpriteManager sprites;
};

TEST_F(ItemsTableTest, FallbackRowsAndColours) {
  // Two rows are the minimum because GetLayer falls back to row 1. With blue_1 in row 0, unknown
  // codes and unknown kinds end at the same item.
  ASSERT_GE(sprites.spriteData.size(), 2u);
  EXPECT_EQ(sprites.spriteData[0].type, TypeItem::blue_1);
  for (TypeItem c : sprites.listBubble) {
    // This must come first: GetGroup answers Bubble for a missing kind without logging, so the
    // group check alone would pass.
    ASSERT_TRUE(sprites.typeData.count(c)) << game::TypeItemName(c);
    EXPECT_EQ(sprites.GetGroup(c), GroupItem::Bubble);
  }
  // One row per kind except None.
  EXPECT_EQ(sprites.typeData.size(), 130u);
}

TEST_F(ItemsTableTest, CodesFollowTheLevelAndGridRules) {
  // 0 is the empty cell, 100 is skipped by the reader, 135, 136 and 171 are replaced before any lookup.
  for (int code : {0, 100, 135, 136, 171}) EXPECT_EQ(sprites.data.count(code), 0u) << code;
  EXPECT_EQ(KindOf(131), TypeItem::StepBubble);
  EXPECT_EQ(KindOf(128), TypeItem::C3B_yellow);
  // The colour census counts codes 1-7 as themselves, 10 as 7 and 11-16 as 1-6.
  for (int code = 1; code <= 7; ++code) EXPECT_LT(static_cast<int>(KindOf(code)), 7) << code;
  for (int code = 10; code <= 16; ++code) {
    // Code 10 pairs with 7 and code 14 with 4. The check below compares enum values, so the kind
    // at 14 must sit exactly 10 above the kind at 4.
    const int colourCode = code == 10 ? 7 : code - 10;
    EXPECT_EQ(static_cast<int>(KindOf(code)) - 10, static_cast<int>(KindOf(colourCode))) << code;
  }
  // A pod's flying bubbles are plain cells.
  for (int code : {7, 2, 3}) EXPECT_EQ(sprites.GetGroup(KindOf(code)), GroupItem::Bubble) << code;
}

TEST_F(ItemsTableTest, GroupsAndSizesTheBoardExpects) {
  for (TypeItem t : {TypeItem::colorless, TypeItem::EggBomb, TypeItem::Bud, TypeItem::Power_Flower,
                     TypeItem::Splash_Flower, TypeItem::Dragon_small, TypeItem::Dragon_small_3,
                     TypeItem::Dragon_small_7, TypeItem::TimePoisonBubble, TypeItem::SkyBubble2, TypeItem::BogBubble2,
                     TypeItem::GoldBubble, TypeItem::ChangeBubble2, TypeItem::StepBubble}) {
    const GroupItem g = sprites.GetGroup(t);
    // Any of the four groups is accepted, so a kind may move among them but not out of them.
    EXPECT_TRUE(g == GroupItem::Other || g == GroupItem::Air || g == GroupItem::Lava || g == GroupItem::IceBig)
        << game::TypeItemName(t);
  }
  EXPECT_EQ(sprites.GetGroup(TypeItem::IceBuddyBubble), GroupItem::Honey);
  EXPECT_EQ(sprites.GetGroup(TypeItem::D_green), GroupItem::Dragon);
  EXPECT_EQ(sprites.GetGroup(TypeItem::Poison_red), GroupItem::PoisonBubble);
  EXPECT_EQ(sprites.GetGroup(TypeItem::AddStep5_red), GroupItem::AddStepBubble);
  EXPECT_EQ(sprites.GetGroup(TypeItem::Double_red), GroupItem::DoubleBubble);
  EXPECT_EQ(sprites.GetGroup(TypeItem::BAB2_red), GroupItem::BubbleAddBubble2);
  EXPECT_EQ(sprites.GetGroup(TypeItem::C7B_red), GroupItem::GroupColorBubble);
  EXPECT_EQ(sprites.GetGroup(TypeItem::Dust_Evils_Red), GroupItem::Dust_Evils);
  EXPECT_EQ(sprites.GetGroup(TypeItem::RedCloudy), GroupItem::Cloudy);
  // Sizes follow the footprints: 1 for a single cell, 2 and 3 for the wide blocks, 3 and 7 for the groups.
  const std::map<TypeItem, int> sizes = {
      {TypeItem::red, 1},          {TypeItem::Ice2, 2},           {TypeItem::Stone3, 3},
      {TypeItem::AnimalAir3, 3},   {TypeItem::AnimalAir6, 7},     {TypeItem::TriangleWall1, 3},
      {TypeItem::Ice7Bubble, 7},   {TypeItem::C3B_green, 3},      {TypeItem::Dragon_small_7, 7},
  };
  for (const auto& [t, size] : sizes) EXPECT_EQ(sprites.GetData(t).size, size) << game::TypeItemName(t);
  // Poison takes moves, add-step gives them.
  EXPECT_LT(sprites.GetData(TypeItem::Poison_blue_1).valueBad, 0.0f);
  // Sign and order are pinned, not amounts, so the numbers can be tuned within those limits.
  EXPECT_GT(sprites.GetData(TypeItem::AddStep5_blue_1).valueBad, sprites.GetData(TypeItem::AddStep_blue_1).valueBad);
}

}  // namespace
