#pragma once
// Draws one sprite at its object's transform.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Renderer.h"

namespace eng {

struct Sprite;
class SpriteMask;

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string_view spriteName, std::string layer = "Default", int order = 0);

  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) {
    if (sprite != sprite_) BoundsSourceChanged();
    sprite_ = sprite;
  }
  // By name through Graphics::GetSprite; an unknown name clears the sprite.
  void SetSprite(std::string_view name);
  Color color;
  bool flipX = false, flipY = false;
  // When set, the sprite is drawn only inside this mask's rectangle (and not at all while the mask is off).
  Ref<SpriteMask> mask;

  Rect WorldBounds() const override;
  const void* BoundsSource() const override { return sprite_; }
  void Submit(DrawList& list) override;

 private:
  const Sprite* sprite_ = nullptr;
};

}  // namespace eng
