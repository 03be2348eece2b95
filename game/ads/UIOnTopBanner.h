#pragma once
// Raises a UI element once, when it starts, by the height of a standard 50-dp banner in canvas units, whether
// or not a banner is shown. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
}

namespace game {

class UIOnTopBanner : public eng::Component {
 public:
  static constexpr float BANNER_DP = 50;
  eng::Ref<eng::RectTransform> rect;
  eng::Ref<eng::RectTransform> canvasRect;
  // The computed offset in canvas units.
  float adHeightInUI = 0;

  // dpi x 50 / 160 screen pixels, in the units of a canvas `canvasHeight` high on a screen `screenHeight` high.
  static float BannerHeightInCanvas(float dpi, float canvasHeight, float screenHeight);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
};

}  // namespace game
