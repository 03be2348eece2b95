/*
 * Makes sprites spanning a whole texture and converts their pixel rect to world units.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace eng {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  Sprite s;
  if (texture) s.source = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  s.texture = std::move(texture);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

Vec2 Sprite::WorldSize() const {
  // Zero or less falls back to 100, so nothing divides by zero.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {source.width / ppu, source.height / ppu};
}

}  // namespace eng
