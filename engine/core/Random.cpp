#include "engine/core/Random.h"

#include <cmath>

namespace eng {
namespace {

constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
// Fixed odd stream increment: every Random walks the same stream, only the seed picks the start.
constexpr uint64_t INCREMENT = (54ULL << 1u) | 1u;
constexpr float TWO_PI = 6.28318530717958647692f;

// A 64-bit finaliser (SplitMix64's): every bit of the input changes about half of the output's, so nearby
// seeds, salts and fork counts give unrelated sources.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27u)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31u);
}

constexpr uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;

}  // namespace

Random::Random() { Seed(DEFAULT_SEED); }

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  forks_ = 0;
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * MULTIPLIER + INCREMENT;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::RangeInt(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span fits in 32 bits for any pair of ints. Multiply-and-reject keeps every value equally likely.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  uint64_t product = static_cast<uint64_t>(NextU32()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32u));
}

float Random::UnitFromBits(uint32_t bits) {
  constexpr float MAX24 = 16777215.0f;
  return static_cast<float>(bits >> 8u) / MAX24;
}

float Random::Value() { return UnitFromBits(NextU32()); }

float Random::Range(float min, float max) {
  float u = Value();
  if (u >= 1.0f) return max;
  float r = min + (max - min) * u;
  // Rounding of the product must not step outside the two ends.
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  return r < lo ? lo : (r > hi ? hi : r);
}

Vec2 Random::InsideUnitCircle() {
  float angle = Value() * TWO_PI;
  float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vec2 Random::OnUnitCircle() {
  float angle = Value() * TWO_PI;
  return {std::cos(angle), std::sin(angle)};
}

Random Random::Fork(uint64_t salt) {
  ++forks_;
  // Chained, each step a bijection of its new input: different salts (or counts) under one seed never meet.
  uint64_t h = Mix(seed_ + GOLDEN);
  h = Mix(h ^ salt);
  h = Mix(h ^ forks_);
  return Random(h);
}

Random& Random::Global() {
  static Random global;
  return global;
}

void Random::SetGlobalSeed(uint64_t seed) { Global().Seed(seed); }

}  // namespace eng
