#pragma once
// Space and colour applied in place. Each effect lengthens the signal by its tail so nothing is cut.
#include "tools/soundgen/Signal.h"

namespace soundgen {

// Repeats at `delay` seconds, each `feedback` times the last; `mix` is the level of the repeats.
void Echo(Signal& s, double delay, float feedback, float mix, double tail);
// A small room: parallel damped combs into series all-passes. `size` 0..1, `mix` wet level.
void Reverb(Signal& s, float size, float damp, float mix, double tail);
// Soft saturation: tanh(drive * x) / tanh(drive).
void Drive(Signal& s, float drive);

}  // namespace soundgen
