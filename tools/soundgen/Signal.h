#pragma once
// A mono sound being synthesised: float samples in -1..1 at a fixed rate.
#include <cstddef>
#include <string>
#include <vector>

namespace soundgen {

struct Signal {
  int rate = 44100;
  std::vector<float> samples;

  Signal() = default;
  Signal(int rate_, double seconds);

  std::size_t Size() const { return samples.size(); }
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
  // Sample index of a time in seconds (rounded down).
  std::size_t At(double seconds) const;

  // Adds `other` (same rate) starting `seconds` in, growing this signal when needed.
  void Mix(const Signal& other, double seconds, float gain = 1);
  void Scale(float gain);
  float Peak() const;
  // Scales so that the loudest sample is `peak`; silence is left alone.
  void Normalize(float peak);
  // Linear fades at either end, seconds long, so that clips start and end at zero.
  void FadeIn(double seconds);
  void FadeOut(double seconds);
  // For a loop: turns it to start at the quietest join within `seconds` either side of its start; the
  // loop sounds the same, it only begins a moment earlier or later.
  void StartAtQuietJoin(double seconds);
  // Brings the first and last samples to exactly 0 by taking their values off under a half-cosine
  // taper `seconds` long. Unlike a fade it leaves no dip in the loop: no sample moves by more than the
  // edge value, which is small at a quiet join.
  void ZeroEnds(double seconds);
};

// A finished sound and the file name (without extension) it is written under.
struct Sound {
  std::string name;
  Signal signal;
};

}  // namespace soundgen
