/*
 * Runs the fade as one endless coroutine, begun on each enabling, that writes the image's colour
 * once a frame.
 */
#include "game/foundation/UILightRepeat.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

void UILightRepeat::OnEnable() { StartRoutine(Light()); }

eng::Routine UILightRepeat::Light() {
  // The colour is read once, so a tint set elsewhere during the run is overwritten at the next
  // step.
  eng::Color rgb = image.Get() ? image.Get()->color : eng::Color::White();
  auto setAlpha = [this, &rgb](float a) {
    image.Call([&](eng::Image& i) { i.color = eng::Color(rgb.r, rgb.g, rgb.b, a); });
  };
  co_await eng::Wait(delayStart);
  for (int phase = 0;; ++phase) {
    for (float timer = 0; timer < duration;) {
      timer += eng::Time::DeltaTime();
      const float t = std::min(timer / duration, 1.0f);
      setAlpha(fromAlpha + (toAlpha - fromAlpha) * t);
      co_await eng::NextFrame();
    }
    // With duration 0 the loop above is skipped and this call alone sets the alpha.
    setAlpha(toAlpha);
    std::swap(fromAlpha, toAlpha);
    if (phase % 2 == 0) co_await eng::Wait(waitDelay);
  }
}


void UILightRepeat::DeclareWiring(eng::Wiring& w) const { w.Ref("image", image); }

}  // namespace game
