/*
 * Generates the raw material for sounds: waves sampled from a running phase, and noise drawn from
 * a small seeded generator.
 */
#include "tools/soundgen/Oscillator.h"

#include <cmath>
#include <numbers>

namespace soundgen {

// A state of zero would stay zero for good, which is why the constructor replaces seed 0 with 1.
std::uint32_t Rng::NextU32() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
float Rng::Uniform() { return static_cast<float>(NextU32() >> 8) / 16777216.0f; }

float Rng::Bipolar() { return Uniform() * 2.0f - 1.0f; }

Signal Tone(int rate, double seconds, const ToneDesc& desc) {
  Signal out(rate, seconds);
  const double endHz = desc.endHz > 0 ? desc.endHz : desc.startHz;
  const double n = static_cast<double>(out.Size());
  double phase = 0;  // in cycles
  for (std::size_t i = 0; i < out.Size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Exponential sweep: equal musical intervals per unit of time.
    double hz = desc.startHz * std::pow(endHz / desc.startHz, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
    if (desc.vibratoDepth > 0) hz *= 1.0 + desc.vibratoDepth * std::sin(2 * std::numbers::pi * desc.vibratoHz * t);
    const double p = phase - std::floor(phase);
    double v = 0;
    switch (desc.wave) {
      case Wave::Sine: v = std::sin(2 * std::numbers::pi * p); break;
      case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(p - 0.5); break;
      case Wave::Square: v = p < 0.5 ? 1.0 : -1.0; break;
      case Wave::Saw: v = 2.0 * p - 1.0; break;
    }
    out.samples[i] = static_cast<float>(v);
    // Adding up each sample's own step keeps the wave continuous while sweep and vibrato change
    // the pitch; 441 Hz at 44100 advances 0.01 cycle.
    phase += hz / rate;
  }
  return out;
}

Signal Tone(int rate, double seconds, Wave wave, double startHz, double endHz) {
  ToneDesc desc;
  desc.wave = wave;
  desc.startHz = startHz;
  desc.endHz = endHz;
  return Tone(rate, seconds, desc);
}

Signal Noise(int rate, double seconds, std::uint32_t seed) {
  Signal out(rate, seconds);
  Rng rng(seed);
  for (float& s : out.samples) s = rng.Bipolar();
  return out;
}

// Twelve notes double the frequency, so 81 gives 880 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace soundgen
