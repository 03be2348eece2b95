#pragma once
// A region of a texture drawn as a quad. The source rect is in texture pixels with a BOTTOM-LEFT origin (like
// every rect in the engine); the pivot is the point of the rect placed at the sprite's position (0..1, centre
// by default); pixelsPerUnit sets the world size.
#include <memory>

#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect source;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // The whole texture.
  static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
  // World size of the sprite at scale 1.
  Vec2 WorldSize() const;
};

}  // namespace eng
