/*
 * Checks the MyMatth helpers by passing in fixed kinds, codes and points and comparing what comes
 * back, so no grid or fixture is needed. Conversions are run from a table of function pointers,
 * the random colour codes are rewritten in place inside small code grids, and the geometry checks
 * feed the corners from one helper into the next. The one state shared with other code is the
 * global random seed, which is set before the draws whose results are compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/grid/MyMatth.h"

using game::MyMatth;
using game::TypeItem;
using game::Vec2;

// BlueCloudy belongs with blue_1, not blue_2: the two blues, like the two purples, are separate
// colours that never match each other. Decorated kinds such as Double_yellow and AddStep5_yellow
// match through the plain colour they share.
TEST(MyMatthTest, ColourFamiliesAndKindTests) {
  EXPECT_TRUE(MyMatth::IsSimilarBubble(TypeItem::BlueCloudy, TypeItem::C3B_blue_1));
  EXPECT_FALSE(MyMatth::IsSimilarBubble(TypeItem::blue_2, TypeItem::BlueCloudy));
  EXPECT_TRUE(MyMatth::IsSimilarBubble(TypeItem::Bomb, TypeItem::Bomb));
  EXPECT_TRUE(MyMatth::IsSimilarBubble(TypeItem::Double_yellow, TypeItem::AddStep5_yellow));
  EXPECT_FALSE(MyMatth::IsSimilarBubble(TypeItem::purple_1, TypeItem::purple_2));
  // Being equal is not enough here: IsBubbleColor wants a real colour on both sides, while
  // IsSimilarBubble accepts two equal kinds without one, as the Bomb pair shows.
  EXPECT_FALSE(MyMatth::IsBubbleColor(TypeItem::colorless, TypeItem::colorless));
  EXPECT_TRUE(MyMatth::IsBubbleColor(TypeItem::green, TypeItem::GreenCloudy));
  EXPECT_FALSE(MyMatth::IsBubbleColor(TypeItem::green, TypeItem::Dust_Evils_Green));
  EXPECT_TRUE(MyMatth::IsSameType(TypeItem::Lava_Broken, TypeItem::Lava_Broken_Hit));
  EXPECT_FALSE(MyMatth::IsSameType(TypeItem::Lava_Broken, TypeItem::red));
  EXPECT_TRUE(MyMatth::IsBreak(TypeItem::Dragon_small));
  EXPECT_TRUE(MyMatth::IsSpecial(TypeItem::StarBubble));
  EXPECT_FALSE(MyMatth::IsSpecial(TypeItem::Mushroom));
  EXPECT_TRUE(MyMatth::IsDoubleBubble(TypeItem::Double_yellow));
  EXPECT_FALSE(MyMatth::IsDoubleBubble(TypeItem::PlasterBubble));
  EXPECT_TRUE(MyMatth::IsGroup7ColorBubbles(TypeItem::C7B_yellow));
  EXPECT_FALSE(MyMatth::IsGroup7ColorBubbles(TypeItem::C3B_blue_1));
  EXPECT_TRUE(MyMatth::IsGroup3ColorBubbles(TypeItem::C3B_yellow));
}

TEST(MyMatthTest, ConversionsBetweenKinds) {
  // One row per conversion. Rows with equal from and to pin the fallback: a kind the converter
  // does not handle comes back unchanged, as Double_red does from ConvertBubbleToIceToxin, so
  // callers can pass such kinds without testing them first.
  struct Case {
    TypeItem (*convert)(TypeItem);
    TypeItem from, to;
  };
  const Case cases[] = {
      {MyMatth::ConvertBubbleToIceToxin, TypeItem::AddStep5_red, TypeItem::Poison_red},
      {MyMatth::ConvertBubbleToIceToxin, TypeItem::Double_red, TypeItem::Double_red},
      {MyMatth::ConvertBubbleToIceToxin, TypeItem::BAB2_green, TypeItem::Poison_green},
      {MyMatth::ConvertBubbleToIceToxin, TypeItem::C3B_yellow, TypeItem::Poison_yellow},
      {MyMatth::ConvertBubbleToIceToxin, TypeItem::RedCloudy, TypeItem::RedCloudy},
      {MyMatth::ConvertIceBuddyToDragon, TypeItem::Poison_blue_2, TypeItem::D_blue_2},
      {MyMatth::ConvertIceBuddyToDragon, TypeItem::D_red, TypeItem::D_red},
      {MyMatth::ConvertIceBuddyToDragon, TypeItem::Dust_Evils_Red, TypeItem::Dust_Evils_Red},
      {MyMatth::ConvertDragonColorToNormal, TypeItem::D_yellow, TypeItem::yellow},
      {MyMatth::ConvertAddStepToNormal, TypeItem::AddStep_purple_2, TypeItem::purple_2},
      {MyMatth::ConvertAddStepToNormal, TypeItem::IceToxin, TypeItem::IceToxin},
      {MyMatth::ConvertDoubleBubbleToNormal, TypeItem::Double_blue_1, TypeItem::blue_1},
      {MyMatth::ConvertBAB2ToNormal, TypeItem::BAB2_yellow, TypeItem::yellow},
      {MyMatth::ConvertGroupColorBubbleToNormal, TypeItem::C7B_green, TypeItem::green},
      {MyMatth::ConvertGroupColorBubbleToNormal, TypeItem::C3B_red, TypeItem::red},
      {MyMatth::ConvertGroupColorBubbleToNormal, TypeItem::CreateBubble, TypeItem::CreateBubble},
      {MyMatth::ConverDustToBubble, TypeItem::Dust_Evils_Purple, TypeItem::purple_1},
      {MyMatth::ConverBubbleToDust, TypeItem::yellow, TypeItem::Dust_Evils_Yellow},
      {MyMatth::ConverBubbleToDust, TypeItem::blue_2, TypeItem::blue_2},
  };
  // The message prints just the source kind, which identifies the failing row as long as no two
  // rows start from the same kind.
  for (const Case& c : cases)
    EXPECT_EQ(c.convert(c.from), c.to) << game::TypeItemName(c.from);
  // The number picks the group family, 7 for C7B and 3 for C3B. A kind that is not a plain colour,
  // such as D_green, is returned as it came.
  EXPECT_EQ(MyMatth::ConvertNormalToGroupBubble(TypeItem::green, 7), TypeItem::C7B_green);
  EXPECT_EQ(MyMatth::ConvertNormalToGroupBubble(TypeItem::green, 3), TypeItem::C3B_green);
  EXPECT_EQ(MyMatth::ConvertNormalToGroupBubble(TypeItem::D_green, 3), TypeItem::D_green);
}

TEST(MyMatthTest, RandomCodesTakeTheLevelsColours) {
  eng::Random::SetGlobalSeed(3);
  std::vector<std::vector<std::int32_t>> codes = {{2, 12, 171, 135}, {171, 136, 0, 25}};
  // Code 2 is the one code from 1 to 7 on this board, so both 171 cells must become 2 whatever is
  // drawn. In the same pass 135 becomes 131 and 136 becomes 128, while 12, 0 and 25 stay.
  MyMatth::ConverRandomColor(codes, 2, 4);
  EXPECT_EQ(codes, (std::vector<std::vector<std::int32_t>>{{2, 12, 2, 131}, {2, 128, 0, 25}}));

  // No colour at all: every 171 takes one of 3 to 5 distinct codes of 1-7, drawn per cell.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    eng::Random::SetGlobalSeed(seed);
    // Thirty cells against a limit of five codes: if each cell drew freely from all seven, a sixth
    // code would almost surely turn up within the forty seeds.
    std::vector<std::vector<std::int32_t>> none(1, std::vector<std::int32_t>(30, 171));
    MyMatth::ConverRandomColor(none, 1, 30);
    std::set<std::int32_t> seen(none[0].begin(), none[0].end());
    EXPECT_LE(seen.size(), 5u);
    for (std::int32_t code : seen) EXPECT_TRUE(code >= 1 && code <= 7) << code;
  }
  // Only the given rows and columns are rewritten.
  std::vector<std::vector<std::int32_t>> part = {{3, 171}, {171, 171}};
  // One row and one column cover just part[0][0], which holds 3. The 171 to its right guards the
  // column limit and the one below it the row limit.
  MyMatth::ConverRandomColor(part, 1, 1);
  EXPECT_EQ(part[0][1], 171);
  EXPECT_EQ(part[1][0], 171);
}

TEST(MyMatthTest, FootprintsAndTriangleGeometry) {
  // GetRef lists the other cells of a footprint, without the anchor, in a fixed order. Odd rows
  // sit half a cell to the right, so the two cells below (0, 10) are columns 10 and 9, but below
  // (1, 10) they are 10 and 11.
  EXPECT_EQ(MyMatth::GetRef(TypeItem::TriangleWall2, 0, 10), (std::vector<Vec2>{{1, 10}, {1, 9}}));
  EXPECT_EQ(MyMatth::GetRef(TypeItem::TriangleWall2, 1, 10), (std::vector<Vec2>{{2, 10}, {2, 11}}));
  // The list is not clipped to the grid: an anchor in column 0 yields column -1, so bounds have to
  // be checked before the cells are used.
  EXPECT_EQ(MyMatth::GetRef(TypeItem::Ice3, 2, 0), (std::vector<Vec2>{{2, -1}, {2, 1}}));
  EXPECT_EQ(MyMatth::GetRef(TypeItem::Ice7Bubble, 2, 4).size(), 6u);
  EXPECT_TRUE(MyMatth::GetRef(TypeItem::red, 2, 4).empty());

  const auto down = MyMatth::EdgeOfTriangle(TypeItem::TriangleWall1);
  const auto up = MyMatth::EdgeOfTriangle(TypeItem::TriangleWall2);
  // This must be an ASSERT because both results are dereferenced below; a kind that is no
  // triangle, like Stone1, gives an empty result.
  ASSERT_TRUE(down && up);
  EXPECT_FALSE(MyMatth::EdgeOfTriangle(TypeItem::Stone1));
  // The corners lie 1.2 from the centre: 1.2 * cos 30 = 1.0392305 and 1.2 * sin 30 = 0.6. The
  // first triangle has its tip at y -1.2, the second at y 1.2.
  EXPECT_NEAR((*down)[0].y, -1.2f, 1e-6f);
  EXPECT_NEAR((*down)[1].x, -1.0392305f, 1e-6f);
  EXPECT_NEAR((*down)[2].y, 0.6f, 1e-6f);
  EXPECT_NEAR((*up)[0].x, -1.0392305f, 1e-6f);
  EXPECT_NEAR((*up)[1].y, 1.2f, 1e-6f);
  EXPECT_NEAR((*up)[2].y, -0.6f, 1e-6f);

  const auto& k = *down;
  // Near each edge's midpoint, that edge's direction; at corner K0 the first test (K0-K2) wins.
  EXPECT_EQ(MyMatth::GetLineIntersect(TypeItem::TriangleWall1, k, *up, {}, (k[0] + k[2]) * 0.5f), k[0] - k[2]);
  // The expected edges run K2 to K0, K1 to K2 and K0 to K1, one closed loop, so a swapped sign
  // fails as surely as a wrong edge.
  EXPECT_EQ(MyMatth::GetLineIntersect(TypeItem::TriangleWall1, k, *up, {}, (k[2] + k[1]) * 0.5f), k[2] - k[1]);
  EXPECT_EQ(MyMatth::GetLineIntersect(TypeItem::TriangleWall1, k, *up, {}, (k[1] + k[0]) * 0.5f), k[1] - k[0]);
  EXPECT_EQ(MyMatth::GetLineIntersect(TypeItem::TriangleWall1, k, *up, {}, k[0]), k[0] - k[2]);
}
