#pragma once
// The game's sound effects, each built from oscillators, noise, envelopes, filters and effects.
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Every effect at 44.1 kHz, normalised below clipping, in a fixed order.
std::vector<Sound> MakeSoundEffects();

}  // namespace soundgen
