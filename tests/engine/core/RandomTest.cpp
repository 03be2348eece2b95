/*
 * Checks the random source for exact output, bounds, spread and repeatability. The seeds are
 * fixed, so the statistical checks see the same draws on each run and do not fail now and then by
 * chance. Where a call must not use up a draw, a second generator with the same seed acts as the
 * yardstick: if both give the same next number, nothing was taken. The global source is shared
 * state, so the test that uses it seeds it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(Random, MatchesReferencePcg32Sequence) {
  // Published output of the PCG32 reference generator for seed 42 on stream 54.
  eng::Random r(42);
  // Only the seed is passed in, so these values also hold the default stream in place.
  const std::array<uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                            0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
}

TEST(Random, SameSeedSameDrawsAndReseedRestarts) {
  eng::Random a(7);
  eng::Random b(7);
  eng::Random c(8);
  std::vector<int> first;
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    int va = a.RangeInt(0, 1000);
    first.push_back(va);
    EXPECT_EQ(va, b.RangeInt(0, 1000));
    // Two seeds may agree on a single draw, so one difference within the fifty is enough.
    differs |= va != c.RangeInt(0, 1000);
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  for (int v : first) EXPECT_EQ(a.RangeInt(0, 1000), v);
}

TEST(Random, RangeIntExcludesMaxAndCoversEveryValue) {
  struct Case {
    int min, maxExclusive;
  };
  // The widest range here has seven values, so 2000 draws leave practically no chance of missing
  // one. The range 5 to 6 can only give 5.
  const Case cases[] = {{0, 2}, {0, 7}, {-3, 3}, {5, 6}, {-10, -8}};
  eng::Random r(1);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.RangeInt(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min) << c.min << ".." << c.maxExclusive;
      ASSERT_LT(v, c.maxExclusive) << c.min << ".." << c.maxExclusive;
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min) << c.min << ".." << c.maxExclusive;
  }
}

TEST(Random, RangeIntEmptyOrReversedGivesMinWithoutDrawing) {
  eng::Random r(3);
  eng::Random untouched(3);
  EXPECT_EQ(r.RangeInt(4, 4), 4);
  EXPECT_EQ(r.RangeInt(9, 2), 9);
  // Equal next outputs show that neither call above advanced the generator.
  EXPECT_EQ(r.NextU32(), untouched.NextU32());
}

TEST(Random, RangeIntFullIntSpanStaysInRange) {
  eng::Random r(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The width of this range is 2^32 - 1, which overflows if it is computed as an int.
    int v = r.RangeInt(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, UnitMappingReachesBothEnds) {
  EXPECT_EQ(eng::Random::UnitFromBits(0u), 0.0f);
  EXPECT_EQ(eng::Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
  // The low eight bits alone do not lift the result off zero, yet clearing just bit 8 of the
  // all-ones value must bring it below 1.
  EXPECT_EQ(eng::Random::UnitFromBits(0xFFu), 0.0f);
  EXPECT_LT(eng::Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
  EXPECT_LT(eng::Random::UnitFromBits(0x7FFFFFFFu), eng::Random::UnitFromBits(0x80000000u));
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min, max;
  };
  // Unlike RangeInt, a reversed pair such as 3 and 1 still draws between the two ends, and equal
  // ends give that value.
  const Case cases[] = {{0.1f, 0.3f}, {-2.0f, 2.0f}, {0.0f, 2.0f}, {5.0f, 5.0f}, {3.0f, 1.0f}};
  eng::Random r(5);
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Each starts at the opposite end, so the first draw replaces both. For -2 to 2 the draws must
    // then reach down to -1.96 and up to 1.96.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 5000; ++i) {
      float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread across the range, not stuck at one end.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
  }
}

TEST(Random, CirclePoints) {
  eng::Random r(9);
  int outerHalf = 0;
  for (int i = 0; i < 4000; ++i) {
    eng::Vec2 in = r.InsideUnitCircle();
    EXPECT_LE(in.Length(), 1.0f + 1e-6f);
    if (in.Length() > 0.70710678f) ++outerHalf;
    EXPECT_NEAR(r.OnUnitCircle().Length(), 1.0f, 1e-5f);
  }
  // Area-uniform: the ring beyond radius 1/sqrt(2) holds half the area, so about half the points.
  EXPECT_NEAR(outerHalf / 4000.0, 0.5, 0.05);
}

TEST(Random, GlobalSeedMakesGlobalDrawsRepeatable) {
  eng::Random::SetGlobalSeed(123);
  int a = eng::Random::Global().RangeInt(0, 1 << 30);
  float b = eng::Random::Global().Value();
  // Seeding again must restart the sequence, so the same two calls have to follow in the same
  // order.
  eng::Random::SetGlobalSeed(123);
  EXPECT_EQ(eng::Random::Global().RangeInt(0, 1 << 30), a);
  EXPECT_EQ(eng::Random::Global().Value(), b);
}

// A fork draws apart from its parent: the parent's draws are the same with or without it. Forks follow the
// parent's seed, their salt and their place in turn, and repeat when the parent is seeded again.
TEST(Random, ForksAreSourcesOfTheirOwnSetByTheSeedTheSaltAndTheirTurn) {
  // Takes one number from each fork in turn and the parent's own next number last, which is why
  // back() below speaks for the parent.
  const auto firsts = [](uint64_t seed, std::initializer_list<uint64_t> salts) {
    eng::Random parent(seed);
    std::vector<uint32_t> draws;
    for (uint64_t salt : salts) draws.push_back(parent.Fork(salt).NextU32());
    draws.push_back(parent.NextU32());
    return draws;
  };
  eng::Random plain(5);
  const std::vector<uint32_t> forked = firsts(5, {17, 17, 18});
  EXPECT_EQ(forked.back(), plain.NextU32()) << "forking takes no draw from the parent";
  EXPECT_EQ(firsts(5, {17, 17, 18}), forked) << "the same seed and forks repeat";
  EXPECT_NE(forked[0], forked[1]) << "a later fork with the same salt differs";
  // Both are the first fork of seed 5, so only the salt can make the difference; the next check
  // varies only the seed in the same way.
  EXPECT_NE(forked[0], firsts(5, {18})[0]) << "another salt differs";
  EXPECT_NE(forked[0], firsts(6, {17})[0]) << "another seed differs";
  eng::Random parent(5);
  (void)parent.Fork(17);
  // The fork thrown away above has used up the first turn. If seeding did not reset the turns, the
  // next Fork(17) would match forked[1] instead.
  parent.Seed(5);
  EXPECT_EQ(parent.Fork(17).NextU32(), forked[0]) << "seeding again starts the forks again";
}

}  // namespace
