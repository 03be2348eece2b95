#include "engine/scene/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

namespace eng {

SpriteRenderer::SpriteRenderer(std::string_view spriteName, std::string layer, int order) {
  SetSprite(spriteName);
  SetSortingLayer(std::move(layer));
  SetSortingOrder(order);
}

void SpriteRenderer::SetSprite(std::string_view name) { sprite_ = name.empty() ? nullptr : Graphics::GetSprite(name); }

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite_) return {};
  Vec2 size = sprite_->WorldSize();
  Vec3 s = transform().LossyScale();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  // A turned sprite still fits in a square of its diagonal.
  float r = std::sqrt(w * w + h * h);
  Vec3 p = transform().Position();
  return {p.x - r * 0.5f, p.y - r * 0.5f, r, r};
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
  d.layer = SortingLayerIndex() < 0 ? 1 : SortingLayerIndex();
  d.order = SortingOrder();
  list.AddSprite(d);
}

}  // namespace eng
