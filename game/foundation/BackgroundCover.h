#pragma once
// Keeps a level background picture covering the whole view of a camera, whatever the screen's shape: the
// picture is scaled uniformly (never stretched) until both sides reach the view's edges, so wide and tall
// screens crop it instead of showing bare bands. Sits on the background object beside its SpriteRenderer.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneCamera;
class SpriteRenderer;
}  // namespace eng

namespace game {

class BackgroundCover : public eng::Component {
 public:
  eng::Ref<eng::SceneCamera> view;
  eng::Ref<eng::SpriteRenderer> picture;

  // The uniform scale at which a picture of `pictureSize` world units covers a view `viewSize` units large;
  // 1 for an empty picture.
  static float CoverScale(float pictureWidth, float pictureHeight, float viewWidth, float viewHeight);

 protected:
  void LateUpdate() override;
};

}  // namespace game
