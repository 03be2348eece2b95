#pragma once
// A rectangle of `size` world units (times the object's scale) filled with one repeat of a texture, shifted by
// `textureOffset` and wrapped: the texture's coordinates run from the offset to the offset + 1 across the
// rectangle, so an offset that grows steadily scrolls the picture endlessly and every whole unit shows it
// unshifted again. Drawn as up to four sprite pieces cut at the wrap seam, centred on the object (the
// texture's own wrap mode stays clamped). Sky bands and other endless layers use it. Main thread only.
#include "engine/core/Vec.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Renderer.h"

namespace eng {

class RepeatingTextureRenderer : public Renderer {
 public:
  // The picture repeated (its texture and source rect; the pivot is not used). None draws nothing.
  const Sprite* sprite = nullptr;
  // World units at scale 1; (0, 0) takes the sprite's own world size.
  Vec2 size{0, 0};
  // In texture widths and heights; +x shows the texture further to the right (the picture moves left).
  Vec2 textureOffset{0, 0};
  Color color;

  // The rectangle's world size after the object's scale.
  Vec2 DrawnSize() const;
  Rect WorldBounds() const override;
  void Submit(DrawList& list) override;
};

}  // namespace eng
