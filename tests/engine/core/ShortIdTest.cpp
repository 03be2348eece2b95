/*
 * Checks that LastChars returns a string's tail, six characters by default, or the whole string if
 * it is shorter.
 */
#include <gtest/gtest.h>

#include "engine/core/ShortId.h"

TEST(ShortId, LastChars) {
  EXPECT_EQ(eng::LastChars("7E3A90C4D2F1865B0A9C3E7D41F8B260"), "F8B260");
  EXPECT_EQ(eng::LastChars("abc"), "abc");
  EXPECT_EQ(eng::LastChars(""), "");
  EXPECT_EQ(eng::LastChars("abcdef"), "abcdef");
  EXPECT_EQ(eng::LastChars("abcdefg", 2), "fg");
  EXPECT_EQ(eng::LastChars("abcdefg", 0), "");
}
