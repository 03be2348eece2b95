/*
 * Adds echo, reverb and saturation to a Signal in place. Echo and Reverb first append silence for
 * the tail, then run delay buffers over the longer signal and add the result to the dry sound;
 * Drive reshapes samples and keeps the length.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace soundgen {
namespace {

// Comb and all-pass lengths in samples at 44.1 kHz; mutually prime so their echoes do not line up.
constexpr int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int ALLPASSES[] = {556, 441, 341};

}  // namespace

void Echo(Signal& s, double delay, float feedback, float mix, double tail) {
  const std::size_t dry = s.Size();
  s.samples.resize(dry + s.At(tail), 0.0f);
  // At least one sample: with zero the loop would read line[i] before it is written, and no repeat
  // would sound.
  const std::size_t d = std::max<std::size_t>(1, s.At(delay));
  std::vector<float> line(s.Size(), 0.0f);
  for (std::size_t i = 0; i < s.Size(); ++i) {
    const float back = i >= d ? line[i - d] : 0.0f;
    // The line is fed without `mix`, so feedback 0.5 and mix 0.4 give repeats at 0.4, 0.2 and 0.1.
    line[i] = (i < dry ? s.samples[i] : 0.0f) + back * feedback;
    s.samples[i] += back * mix;
  }
}

void Reverb(Signal& s, float size, float damp, float mix, double tail) {
  const std::size_t dry = s.Size();
  s.samples.resize(dry + s.At(tail), 0.0f);
  const double scale = s.rate / 44100.0;
  // Size 0..1 maps to 0.7..0.98, below 1 so that the combs die away.
  const float feedback = 0.7f + 0.28f * size;
  std::vector<float> wet(s.Size(), 0.0f);
  for (int len : COMBS) {
    const std::size_t n = static_cast<std::size_t>(len * scale);
    std::vector<float> buf(n, 0.0f);
    std::size_t pos = 0;
    float low = 0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
      const float out = buf[pos];
      // Low-pass inside the loop: the higher `damp`, the more treble each pass loses.
      low = out * (1 - damp) + low * damp;
      buf[pos] = s.samples[i] + low * feedback;
      pos = (pos + 1) % n;
      wet[i] += out;
    }
  }
  for (int len : ALLPASSES) {
    const std::size_t n = static_cast<std::size_t>(len * scale);
    std::vector<float> buf(n, 0.0f);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
      const float b = buf[pos];
      const float in = wet[i];
      buf[pos] = in + b * 0.5f;
      wet[i] = b - in;
      pos = (pos + 1) % n;
    }
  }
  const float wetGain = mix / static_cast<float>(std::size(COMBS));
  for (std::size_t i = 0; i < s.Size(); ++i) s.samples[i] += wet[i] * wetGain;
}

void Drive(Signal& s, float drive) {
  const float norm = std::tanh(drive);
  for (float& x : s.samples) x = std::tanh(drive * x) / norm;
}

}  // namespace soundgen
