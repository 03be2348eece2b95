#pragma once
// One seedable source of pseudo-random numbers (PCG32: 64-bit state, 32-bit output).
// The sequence for a given seed is fixed by this code alone (no std:: distributions), so it is the
// same on every run, compiler and platform. Not thread-safe: use from the main thread.
#include <cstdint>

#include "engine/core/Vec.h"

namespace eng {

class Random {
 public:
  // Seeded with DEFAULT_SEED.
  Random();
  explicit Random(uint64_t seed);

  // Restarts the sequence; the same seed always gives the same draws.
  void Seed(uint64_t seed);

  // The next raw 32 bits.
  uint32_t NextU32();

  // Uniform integer in [min, maxExclusive). When maxExclusive <= min it returns min and consumes no draw.
  int RangeInt(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included (the end values are reachable, see UnitFromBits).
  // With min > max the result lies in [max, min].
  float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float Value();
  // Uniform point in the disc of radius 1 (area-uniform).
  Vec2 InsideUnitCircle();
  // Uniform point on the circle of radius 1 (length 1 up to rounding).
  Vec2 OnUnitCircle();

  // A new source of its own, for draws that must not shift this source's (it takes no draw from this one).
  // Its seed mixes the seed this source was last started from, `salt`, and how many sources this one has forked
  // since: each fork differs from the ones before it, and the same seed with the same forks in the same order
  // gives the same sources again.
  Random Fork(uint64_t salt);

  // The mapping Value() applies to a draw: the top 24 bits over 2^24 - 1, so 0 maps to exactly 0 and
  // 0xFFFFFFFF to exactly 1, with 2^24 evenly spaced values in between.
  static float UnitFromBits(uint32_t bits);

  // The process-wide source through which every game draw goes. Starts seeded with DEFAULT_SEED;
  // the app reseeds it at start-up (from --seed, else from the clock) and tests reseed it with a fixed value.
  // A part of the game with draws of its own forks it (Fork), so a run's seed decides those draws too.
  static Random& Global();
  static void SetGlobalSeed(uint64_t seed);

  static constexpr uint64_t DEFAULT_SEED = 42;

 private:
  uint64_t state_ = 0;
  uint64_t seed_ = 0;   // the seed of the last Seed()
  uint64_t forks_ = 0;  // Fork() calls since then
};

}  // namespace eng
