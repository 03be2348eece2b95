#include <gtest/gtest.h>

#include "game/items/GroupItem.h"
#include "game/items/ItemStatus.h"
#include "game/items/TypeItem.h"

using game::GroupItem;
using game::TypeItem;

TEST(TypeItemTest, EveryKindValueHasItsNameAndBack) {
  int kinds = 0;
  for (int v = 0; v <= 200; ++v) {
    if (!game::IsTypeItemValue(v)) continue;
    ++kinds;
    const std::string name = game::TypeItemName(static_cast<TypeItem>(v));
    ASSERT_EQ(game::TypeItemFromName(name), static_cast<TypeItem>(v)) << name;
  }
  EXPECT_EQ(kinds, 131);  // 0-131 without 8 and 23, plus None
}

TEST(TypeItemTest, GapsAndNoneLieOutsideTheKinds) {
  EXPECT_FALSE(game::IsTypeItemValue(8));
  EXPECT_FALSE(game::IsTypeItemValue(23));
  EXPECT_FALSE(game::IsTypeItemValue(132));
  EXPECT_TRUE(game::IsTypeItemValue(200));
  EXPECT_EQ(game::TypeItemName(static_cast<TypeItem>(23)), "23");
  EXPECT_EQ(game::TypeItemName(TypeItem::None), "None");
  EXPECT_FALSE(game::TypeItemFromName("blue1").has_value());
}

TEST(TypeItemTest, NamesAreWrittenAsDeclared) {
  struct Case {
    TypeItem type;
    int value;
    const char* name;
  };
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
  EXPECT_EQ(static_cast<int>(GroupItem::Bubble), 4);
  EXPECT_EQ(static_cast<int>(GroupItem::Air), 7);
  EXPECT_EQ(static_cast<int>(GroupItem::GroupColorBubble), 17);
  for (int v = 0; v <= 17; ++v) {
    const std::string name = game::GroupItemName(static_cast<GroupItem>(v));
    EXPECT_EQ(game::GroupItemFromName(name), static_cast<GroupItem>(v)) << name;
  }
  EXPECT_EQ(game::GroupItemName(static_cast<GroupItem>(18)), "18");
  EXPECT_EQ(static_cast<int>(game::ItemStatus::Deactive), 1);
}
