/*
 * Turns the current pose of the skeleton animation on the same object into sprite draws. Each
 * submit collects the pose's items afresh, drops those with nothing to show, and splits each
 * remaining slot matrix into position, angle and scale. Nothing is kept between calls, and the
 * draws enter the list in the order the animation collected them.
 */
#include "game/play/SkeletonRenderer.h"

#include <cmath>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

namespace game {
namespace {

constexpr float BOUNDS_RADIUS = 3.0f;
constexpr float DEG = 57.29578f;

}  // namespace

// A fixed square of 6 by 6 units centred on the object, whatever the pose; parts reaching more
// than 3 units out lie outside it.
eng::Rect SkeletonRenderer::WorldBounds() const {
  const eng::Vec3 p = transform().Position();
  return {p.x - BOUNDS_RADIUS, p.y - BOUNDS_RADIUS, 2 * BOUNDS_RADIUS, 2 * BOUNDS_RADIUS};
}

void SkeletonRenderer::Submit(eng::DrawList& list) {
  const auto* anim = gameObject().GetComponent<eng::SkeletonAnimation>();
  if (anim == nullptr || anim->GetSkeleton() == nullptr) return;
  std::vector<eng::SkeletonDrawItem> items;
  anim->CollectDrawItems(items);
  const float z = transform().Position().z;
  for (const eng::SkeletonDrawItem& item : items) {
    if (item.attachment == nullptr || item.attachment->shape != eng::AttachmentShape::Sprite) continue;
    const eng::Sprite* sprite = eng::Graphics::GetSprite(item.attachment->sprite);
    if (sprite == nullptr || !sprite->texture || item.color.a <= 0) continue;
    const eng::Vec2 natural = sprite->WorldSize();
    const float sx = std::sqrt(item.world.a * item.world.a + item.world.b * item.world.b);
    const float sy = std::sqrt(item.world.c * item.world.c + item.world.d * item.world.d);
    eng::SpriteDraw d;
    d.sprite = sprite;
    d.position = {item.world.tx, item.world.ty, z};
    d.rotation = std::atan2(item.world.b, item.world.a) * DEG;
    // Dividing by the sprite's natural size makes the attachment's size win: a sprite 2 units wide
    // with attachment width 3 and slot scale 1 gets 1.5. A zero natural size leaves the slot scale
    // alone and avoids the division.
    d.scale = {natural.x > 0 ? sx * item.attachment->size.x / natural.x : sx,
               natural.y > 0 ? sy * item.attachment->size.y / natural.y : sy};
    d.color = item.color;
    d.layer = SortingLayerIndex() < 0 ? 1 : SortingLayerIndex();
    d.order = SortingOrder();
    list.AddSprite(d);
  }
}

}  // namespace game
