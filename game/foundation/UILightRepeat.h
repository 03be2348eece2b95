#pragma once
// A light that breathes: after `delayStart` seconds its image's alpha blends from `fromAlpha` to `toAlpha`
// over `duration`, holds `waitDelay`, blends back, and at once starts over, without end (the colour's red,
// green and blue stay as they were). Each finished blend swaps fromAlpha and toAlpha in the component, so a
// run that stops after an odd number of blends starts the next one the other way. Seconds of scaled game
// time. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Routine;
}  // namespace eng

namespace game {

class UILightRepeat : public eng::Component {
 public:
  eng::Ref<eng::Image> image;
  float duration = 0;
  float delayStart = 0;
  float waitDelay = 0;
  float fromAlpha = 0;
  float toAlpha = 0;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnEnable() override;

 private:
  eng::Routine Light();
};

}  // namespace game
