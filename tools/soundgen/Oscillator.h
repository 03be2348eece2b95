#pragma once
// Sound sources: periodic waves with exponential pitch sweeps, and seeded noise. Output is fully
// determined by the arguments (and the seed), so every run writes the same files.
#include <cstdint>

#include "tools/soundgen/Signal.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw };

// xorshift32: small, fast and identical on every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  std::uint32_t NextU32();
  float Uniform();   // 0..1
  float Bipolar();   // -1..1

 private:
  std::uint32_t state_;
};

struct ToneDesc {
  Wave wave = Wave::Sine;
  double startHz = 440;
  double endHz = 0;        // 0: no sweep
  double vibratoHz = 0;    // pitch wobble rate
  double vibratoDepth = 0; // fraction of the frequency
};

Signal Tone(int rate, double seconds, const ToneDesc& desc);
Signal Tone(int rate, double seconds, Wave wave, double startHz, double endHz = 0);
Signal Noise(int rate, double seconds, std::uint32_t seed);
// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(double midi);

}  // namespace soundgen
