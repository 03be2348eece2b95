/*
 * Does the sample arithmetic that the sound recipes share: layering clips, setting levels, fading
 * ends and preparing loops. Offsets and fade lengths become sample counts through At(), which
 * treats negative times as 0. For a loop, StartAtQuietJoin() belongs before ZeroEnds(), since the
 * second shifts samples by the edge values that the first makes small.
 */
#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Signal::Signal(int rate_, double seconds)
    : rate(rate_), samples(static_cast<std::size_t>(std::max(0.0, seconds) * rate_ + 0.5), 0.0f) {}

std::size_t Signal::At(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); }

void Signal::Mix(const Signal& other, double seconds, float gain) {
  const std::size_t start = At(seconds);
  if (samples.size() < start + other.Size()) samples.resize(start + other.Size(), 0.0f);
  for (std::size_t i = 0; i < other.Size(); ++i) samples[start + i] += other.samples[i] * gain;
}

void Signal::Scale(float gain) {
  for (float& s : samples) s *= gain;
}

float Signal::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Signal::Normalize(float peak) {
  const float current = Peak();
  // Near-silence is skipped, as dividing by a tiny peak would blow it up.
  if (current > 1e-9f) Scale(peak / current);
}

void Signal::FadeIn(double seconds) {
  const std::size_t n = std::min(Size(), At(seconds));
  for (std::size_t i = 0; i < n; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::FadeOut(double seconds) {
  const std::size_t n = std::min(Size(), At(seconds));
  for (std::size_t i = 0; i < n; ++i) samples[Size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::StartAtQuietJoin(double seconds) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(Size());
  if (n < 2) return;
  const std::ptrdiff_t reach = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(At(seconds)), n / 2);
  std::ptrdiff_t best = 0;
  float bestLoudness = 2;
  for (std::ptrdiff_t k = -reach; k <= reach; ++k) {
    // Wraps negative offsets round the loop: with 100 samples, k = -3 gives index 97, whose
    // neighbour across the join is 96.
    const std::ptrdiff_t first = (k + n) % n;
    const float loudness = std::max(std::fabs(samples[static_cast<std::size_t>(first)]),
                                    std::fabs(samples[static_cast<std::size_t>((first + n - 1) % n)]));
    if (loudness < bestLoudness) {
      bestLoudness = loudness;
      best = first;
    }
  }
  std::rotate(samples.begin(), samples.begin() + best, samples.end());
}

void Signal::ZeroEnds(double seconds) {
  // Capping at half the length keeps the two tapers from overlapping.
  const std::size_t n = std::min(Size() / 2, At(seconds));
  if (n == 0) return;
  const float first = samples.front();
  const float last = samples.back();
  for (std::size_t i = 0; i < n; ++i) {
    // The weight is 1 at i = 0, which makes the edge samples exactly 0, and falls towards 0
    // further in.
    const float weight = 0.5f + 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(n));
    samples[i] -= first * weight;
    samples[Size() - 1 - i] -= last * weight;
  }
}

}  // namespace soundgen
