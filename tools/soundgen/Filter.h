#pragma once
// Resonant two-pole filters (the usual audio-cookbook biquads), optionally swept over the signal.
#include "tools/soundgen/Signal.h"

namespace soundgen {

enum class FilterType { LowPass, HighPass, BandPass };

// Filters in place; the cutoff moves exponentially from startHz to endHz (0: fixed) with quality q.
void ApplyFilter(Signal& s, FilterType type, double startHz, double endHz = 0, double q = 0.707);

}  // namespace soundgen
