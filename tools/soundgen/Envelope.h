#pragma once
// Amplitude shapes applied in place. Times in seconds.
#include "tools/soundgen/Signal.h"

namespace soundgen {

// Linear rise over `attack`, then exponential fall with time constant `decay`.
void Percussive(Signal& s, double attack, double decay);
// Attack, decay to `sustain` (0..1), hold until `release` seconds before the end, then fall to 0.
void Adsr(Signal& s, double attack, double decay, float sustain, double release);

}  // namespace soundgen
