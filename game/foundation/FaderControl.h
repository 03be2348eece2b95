#pragma once
// Darkens the whole screen with a full-screen image, runs a callback while the screen is fully covered and
// uncovers it again, to hide a change the player should not see happen. The image's colour is the fade
// colour; its alpha is animated and it is enabled only while a fade runs. The covering and uncovering run on
// unscaled time (they go on while the game is paused); the delay before and the pause at full cover are game
// time. The gameplay scene's interface holds one as `UI::main->fader`. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Routine;
}  // namespace eng

namespace game {

class FaderControl : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  // Game-time seconds the screen stays fully covered after the callback.
  static constexpr float HOLD_SECONDS = 0.1f;

  // Above every screen and popup canvas of a scene, below the scene loader's overlay.
  static constexpr int SORTING_ORDER = 30000;

  eng::Ref<eng::Image> image;
  // Seconds of the fade to full cover and, again, of the fade back.
  float durationFade = 0.5f;

  // A fader on its own full-screen canvas named "Fader" (a stretched black image, disabled until a fade).
  static FaderControl* Create();

  // After `delay` seconds of game time: covers the screen over durationFade, calls `fn` (may be empty) at
  // full cover, holds, and uncovers over durationFade. Runs as a routine on the fader, so it ends early if the
  // fader's object is deactivated or destroyed. A fade started during another runs alongside it.
  void Fade(float delay, std::function<void()> fn);
  // Enables or disables the image.
  void SetActive(bool isActive);

 private:
  eng::Routine FadeRoutine(float delay, std::function<void()> fn);
  // Steps the image's alpha from `from` to `to` over durationFade of unscaled time, one step a frame.
  eng::Routine Blend(float from, float to);
  void SetAlpha(float alpha);
};

}  // namespace game
