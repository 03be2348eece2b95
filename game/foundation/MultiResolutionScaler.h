#pragma once
// Scales its object against a BASE_WIDTH x BASE_HEIGHT layout, once, when created (see setScale).
#include "engine/core/Component.h"

namespace game {

class MultiResolutionScaler : public eng::Component {
 public:
  enum class ScalePolicy : int { WIDTH_ONLY = 0, HEIGHT_ONLY = 1, BOTH_SIDE = 2 };

  float BASE_WIDTH = 480;
  float BASE_HEIGHT = 800;
  float maxScale = 1;
  float minScale = 0;
  // The width the screen would have at the base proportions, and the scale derived from it.
  float baseRatio = 0;
  float percentScale = 0;
  ScalePolicy scalePolicy = ScalePolicy::WIDTH_ONLY;

  // WIDTH_ONLY multiplies the local x scale by W / baseRatio (unclamped), HEIGHT_ONLY the y scale by
  // H / baseRatio, BOTH_SIDE x and y by the clamped ratio; any other policy leaves the scale. z never changes.
  void setScale(int w, int h);
  // Bound by scene data; does nothing.
  void SetScaleMultiScreen() {}

 protected:
  void Awake() override;
};

}  // namespace game
