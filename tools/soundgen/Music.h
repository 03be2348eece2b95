#pragma once
// The music loops: melody, bass, arpeggio and soft drums in a major key. Each loop's last
// sample runs straight into its first (tails and reverb are folded round), so it repeats seamlessly.
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// 22.05 kHz loops: "music_home" (16 s), "music_level" (15 s) and "music_win" (about 9.1 s).
std::vector<Sound> MakeMusic();

}  // namespace soundgen
