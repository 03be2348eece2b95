#pragma once
// The sound and music switches as the in-level views show them: each view keeps its own on and off sprites
// and asks here for the state and the flip, so every view reads the same stored "sound" and "music".
// Main thread only.
#include <string>

namespace eng {
class Image;
}

namespace game::audio_switch {

enum class Kind { Sound, Music };

// The switch is on (also when there is no audio player yet: the stored default is on).
bool IsOn(Kind kind);
// Plays the button sound, then flips the switch through the audio player; returns whether it is now on.
bool Toggle(Kind kind);
// Shows `onSprite` or `offSprite` on `image` (no image or an unknown sprite: nothing).
void Show(eng::Image* image, bool on, const std::string& onSprite, const std::string& offSprite);

}  // namespace game::audio_switch
