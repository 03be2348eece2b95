/*
 * Recomputes the background's scale from the camera's current size and aspect on each late update,
 * so a camera refitted during play is followed without a notification.
 */
#include "game/foundation/BackgroundCover.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"

namespace game {

float BackgroundCover::CoverScale(float pictureWidth, float pictureHeight, float viewWidth, float viewHeight) {
  if (pictureWidth <= 0.0f || pictureHeight <= 0.0f) return 1.0f;
  // The larger ratio wins: a 4 x 8 picture in a 6 x 10 view gives max(1.5, 1.25) = 1.5, so it
  // spans 6 x 12 and only its height is cropped.
  return std::max(viewWidth / pictureWidth, viewHeight / pictureHeight);
}

void BackgroundCover::LateUpdate() {
  const eng::SceneCamera* camera = view.Get();
  const eng::SpriteRenderer* renderer = picture.Get();
  if (!camera || !renderer || !renderer->GetSprite()) return;
  const eng::Vec2 size = renderer->GetSprite()->WorldSize();
  const float viewHeight = 2.0f * camera->orthographicSize;
  const float scale = CoverScale(size.x, size.y, viewHeight * camera->Aspect(), viewHeight);
  transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
