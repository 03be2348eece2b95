/*
 * Turns one sprite and its object's transform into one entry of the draw list. Names are resolved
 * to sprite pointers when they are set, so Submit only copies state, and WorldBounds works out the
 * upright box around the turned and mirrored picture.
 */
#include "engine/scene/SpriteRenderer.h"

#include "engine/scene/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

namespace eng {

SpriteRenderer::SpriteRenderer(std::string_view spriteName, std::string layer, int order) {
  SetSprite(spriteName);
  SetSortingLayer(std::move(layer));
  SetSortingOrder(order);
}

void SpriteRenderer::SetSprite(std::string_view name) { SetSprite(name.empty() ? nullptr : Graphics::GetSprite(name)); }

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite_) return {};
  Vec2 size = sprite_->WorldSize();
  Vec3 s = transform().LossyScale();
  // A negative scale mirrors the picture about its pivot, as the draw does.
  const float px = s.x < 0 ? 1 - sprite_->pivot.x : sprite_->pivot.x;
  const float py = s.y < 0 ? 1 - sprite_->pivot.y : sprite_->pivot.y;
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  // Corners are offsets from the pivot: with pivot x 0.25, a width of 4 and a scale x of -1, px is
  // 0.75 and the picture spans -3 to 1 instead of -1 to 3.
  const Vec2 corners[4] = {{-px * w, -py * h}, {(1 - px) * w, -py * h}, {(1 - px) * w, (1 - py) * h}, {-px * w, (1 - py) * h}};
  const float angle = transform().Rotation();
  const Vec3 p = transform().Position();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Vec2& c : corners) {
    const Vec2 r = angle != 0 ? Rotate(c, angle) : c;
    minX = std::min(minX, r.x);
    maxX = std::max(maxX, r.x);
    minY = std::min(minY, r.y);
    maxY = std::max(maxY, r.y);
  }
  return {p.x + minX, p.y + minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Submit(DrawList& list) {
  if (!sprite_ || !sprite_->texture || color.a <= 0) return;
  SpriteDraw d;
  d.sprite = sprite_;
  d.position = transform().Position();
  d.rotation = transform().Rotation();
  Vec3 s = transform().LossyScale();
  d.scale = {s.x, s.y};
  d.flipX = flipX;
  d.flipY = flipY;
  d.color = color;
  // A negative layer index falls back to layer 1.
  d.layer = SortingLayerIndex() < 0 ? 1 : SortingLayerIndex();
  d.order = SortingOrder();
  // The id tells a mask that was never set from one since destroyed: the first draws unclipped,
  // the second has an id but no object and draws nothing.
  if (mask.Id() != ObjectId{}) {
    const SpriteMask* m = mask.Get();
    if (m == nullptr || !m->IsActiveAndEnabled()) return;
    d.clip = m->WorldRect();
  }
  list.AddSprite(d);
}

}  // namespace eng
