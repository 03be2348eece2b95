/*
 * Checks that a table declared with ENUM_NAMES turns values into names and back, on an enum with
 * gaps between its values and mixed-case names.
 */
#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"

namespace {
enum class Fruit { blue_1 = 0, Bomb_2 = 39, None = 200 };
}
ENUM_NAMES(Fruit, {Fruit::blue_1, "blue_1"}, {Fruit::Bomb_2, "Bomb_2"}, {Fruit::None, "None"})

namespace {
TEST(EnumNames, NamesAsDeclaredBothWays) {
  using N = eng::EnumNames<Fruit>;
  EXPECT_EQ(N::Name(Fruit::Bomb_2), "Bomb_2");
  EXPECT_EQ(N::Parse("blue_1"), Fruit::blue_1);
  EXPECT_FALSE(N::Parse("Blue_1").has_value()) << "names are case-sensitive data";
  EXPECT_EQ(N::Name(static_cast<Fruit>(8)), "8") << "an undeclared value prints its number";
  // Counts the declared entries, not the range from 0 to 200.
  EXPECT_EQ(N::Count(), 3);
}
}  // namespace
