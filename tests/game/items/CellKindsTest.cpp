/*
 * Pins the numbers and names of the cell kinds, the item groups and one item status, because
 * stored data refers to them and a shifted value would change its meaning. Conversions are checked
 * in both directions, from value to name and back, and values outside the enums must read as plain
 * numbers. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "game/items/GroupItem.h"
#include "game/items/ItemStatus.h"
#include "game/items/TypeItem.h"

using game::GroupItem;
using game::TypeItem;

// Every kind with its value, as the designers' data and the level files use them: each name reads as its
// value and each value writes as its name, and no other value is a kind.
TEST(TypeItemTest, EveryKindValueHasItsNameAndBack) {
  // Written out as plain numbers and strings, not taken from the enum, so renumbering or renaming
  // a kind cannot change both sides of the comparison at once. A new kind needs a row here.
  const struct {
    const char* name;
    int value;
  } kinds[] = {
      {"blue_1", 0}, {"blue_2", 1}, {"green", 2}, {"red", 3}, {"purple_1", 4}, {"purple_2", 5}, {"yellow", 6},
      {"colorless", 7}, {"PigCenter", 9}, {"D_blue_1", 10}, {"D_blue_2", 11}, {"D_green", 12}, {"D_red", 13},
      {"D_purple_1", 14}, {"D_purple_2", 15}, {"D_yellow", 16}, {"Ice1", 17}, {"Ice2", 18}, {"Ice3", 19},
      {"IceRef", 20}, {"AnimalAir", 21}, {"AnimalAir3", 22}, {"AnimalAir6", 24}, {"Stone1", 25}, {"Stone2", 26},
      {"Stone3", 27}, {"BlueCloudy", 28}, {"GreenCloudy", 29}, {"RedCloudy", 30}, {"PurpleCloudy", 31},
      {"YellowCloudy", 32}, {"RandomCloudy", 33}, {"EggBomb", 34}, {"TriangleWallRef", 35}, {"TriangleWall1", 36},
      {"TriangleWall2", 37}, {"Bomb", 38}, {"Bomb_2", 39}, {"Dracula", 40}, {"Grass", 41}, {"ColorBomb", 42},
      {"HoneyRandom", 43}, {"HoneyBlue", 44}, {"HoneyGreen", 45}, {"HoneyPurple", 46}, {"HoneyRed", 47},
      {"HoneyYellow", 48}, {"Mushroom", 49}, {"MushroomHit", 50}, {"Cloudy_bomb", 51}, {"Honey_bomb", 52},
      {"Bud", 53}, {"Pod", 54}, {"Lava_Broken", 55}, {"Lava_Broken_Hit", 56}, {"Dust_Evils_Red", 57},
      {"Dust_Evils_Blue", 58}, {"Dust_Evils_Green", 59}, {"Dust_Evils_Purple", 60}, {"Dust_Evils_Yellow", 61},
      {"Power_Flower", 62}, {"Splash_Flower", 63}, {"Rainbow", 64}, {"Dragon_small", 65}, {"Meteor", 66},
      {"Poison_blue_1", 67}, {"Poison_blue_2", 68}, {"Poison_green", 69}, {"Poison_red", 70},
      {"Poison_purple_1", 71}, {"Poison_purple_2", 72}, {"Poison_yellow", 73}, {"AddStep_blue_1", 74},
      {"AddStep_blue_2", 75}, {"AddStep_green", 76}, {"AddStep_red", 77}, {"AddStep_purple_1", 78},
      {"AddStep_purple_2", 79}, {"AddStep_yellow", 80}, {"AddStep5_blue_1", 81}, {"AddStep5_blue_2", 82},
      {"AddStep5_green", 83}, {"AddStep5_red", 84}, {"AddStep5_purple_1", 85}, {"AddStep5_purple_2", 86},
      {"AddStep5_yellow", 87}, {"IceToxin", 88}, {"Double_blue_1", 89}, {"Double_blue_2", 90},
      {"Double_green", 91}, {"Double_red", 92}, {"Double_purple_1", 93}, {"Double_purple_2", 94},
      {"Double_yellow", 95}, {"PlasterBubble", 96}, {"StarBubble", 97}, {"Dragon_small_3", 98},
      {"Dragon_small_7", 99}, {"TimePoisonBubble", 100}, {"SkyBubble2", 101}, {"BogBubble2", 102},
      {"GoldBubble", 103}, {"Ice3Bubble", 104}, {"Ice7Bubble", 105}, {"IceBuddyBubble", 106}, {"BAB2_blue_1", 107},
      {"BAB2_blue_2", 108}, {"BAB2_green", 109}, {"BAB2_red", 110}, {"BAB2_purple_1", 111}, {"BAB2_purple_2", 112},
      {"BAB2_yellow", 113}, {"ChangeBubble2", 114}, {"C7B_blue_1", 115}, {"C7B_blue_2", 116}, {"C7B_green", 117},
      {"C7B_red", 118}, {"C7B_purple_1", 119}, {"C7B_purple_2", 120}, {"C7B_yellow", 121}, {"C3B_blue_1", 122},
      {"C3B_blue_2", 123}, {"C3B_green", 124}, {"C3B_red", 125}, {"C3B_purple_1", 126}, {"C3B_purple_2", 127},
      {"C3B_yellow", 128}, {"CreateBubble", 129}, {"RandomBubble", 130}, {"StepBubble", 131}, {"None", 200},
  };
  int listed = 0;
  for (const auto& k : kinds) {
    EXPECT_EQ(game::TypeItemName(static_cast<TypeItem>(k.value)), k.name);
    // The lookup returns an optional. For an unknown name it is empty, which equals no kind, so a
    // missing name fails here and is not mistaken for value 0.
    EXPECT_EQ(game::TypeItemFromName(k.name), static_cast<TypeItem>(k.value)) << k.name;
    EXPECT_TRUE(game::IsTypeItemValue(k.value)) << k.name;
    ++listed;
  }
  // The loop above only proves that listed values are kinds. Counting every accepted value from 0
  // to 200 proves the reverse: the table has 131 rows, 130 of them between 0 and 131 and None at
  // 200, so one extra accepted value makes the count 132.
  int kindValues = 0;
  for (int v = 0; v <= 200; ++v) kindValues += game::IsTypeItemValue(v) ? 1 : 0;
  EXPECT_EQ(kindValues, listed) << "a value outside the table counts as a kind";
}

TEST(TypeItemTest, GapsAndNoneLieOutsideTheKinds) {
  // 8 and 23 are holes inside the run of kinds and 132 is the first value after it, so a simple
  // range check from 0 to 131 would accept the first two wrongly.
  EXPECT_FALSE(game::IsTypeItemValue(8));
  EXPECT_FALSE(game::IsTypeItemValue(23));
  EXPECT_FALSE(game::IsTypeItemValue(132));
  // None lies far from the other kinds but still counts as a valid value.
  EXPECT_TRUE(game::IsTypeItemValue(200));
  // A value without a name is written as its decimal number, not as an empty string or None.
  EXPECT_EQ(game::TypeItemName(static_cast<TypeItem>(23)), "23");
  EXPECT_EQ(game::TypeItemName(TypeItem::None), "None");
  // Differs from blue_1 only by the underscore: names must match exactly, and a near miss gives no
  // value at all.
  EXPECT_FALSE(game::TypeItemFromName("blue1").has_value());
}

TEST(TypeItemTest, NamesAreWrittenAsDeclared) {
  struct Case {
    TypeItem type;
    int value;
    const char* name;
  };
  // Uses the enumerators themselves, where the full table casts numbers. This ties the identifier
  // used in code to its value: if two enumerators swapped places, the table above could still
  // pass, but this would not.
  const Case cases[] = {
      {TypeItem::blue_1, 0, "blue_1"},           {TypeItem::yellow, 6, "yellow"},
      {TypeItem::colorless, 7, "colorless"},     {TypeItem::PigCenter, 9, "PigCenter"},
      {TypeItem::D_yellow, 16, "D_yellow"},      {TypeItem::AnimalAir6, 24, "AnimalAir6"},
      {TypeItem::Bomb_2, 39, "Bomb_2"},          {TypeItem::HoneyPurple, 46, "HoneyPurple"},
      {TypeItem::Dust_Evils_Red, 57, "Dust_Evils_Red"}, {TypeItem::Dragon_small, 65, "Dragon_small"},
      {TypeItem::AddStep5_yellow, 87, "AddStep5_yellow"}, {TypeItem::TimePoisonBubble, 100, "TimePoisonBubble"},
      {TypeItem::C3B_yellow, 128, "C3B_yellow"}, {TypeItem::StepBubble, 131, "StepBubble"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.type), c.value) << c.name;
    EXPECT_EQ(game::TypeItemName(c.type), c.name);
  }
}

TEST(GroupItemTest, ValuesAndNames) {
  // These fixed points are needed beside the round trip below, which would still succeed if all
  // the groups were renumbered together with their names.
  EXPECT_EQ(static_cast<int>(GroupItem::Bubble), 4);
  EXPECT_EQ(static_cast<int>(GroupItem::Air), 7);
  EXPECT_EQ(static_cast<int>(GroupItem::GroupColorBubble), 17);
  // Covers each value from 0 to 17. A value without a name, or two values sharing one, would not
  // come back as itself.
  for (int v = 0; v <= 17; ++v) {
    const std::string name = game::GroupItemName(static_cast<GroupItem>(v));
    EXPECT_EQ(game::GroupItemFromName(name), static_cast<GroupItem>(v)) << name;
  }
  // 18 is the first value past the last group and, as with the cell kinds, is written as its
  // number.
  EXPECT_EQ(game::GroupItemName(static_cast<GroupItem>(18)), "18");
  EXPECT_EQ(static_cast<int>(game::ItemStatus::Deactive), 1);
}
