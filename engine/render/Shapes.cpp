/*
 * Builds a white pixel and a white disc once, then makes each shape by scaling and tinting one of
 * them. World shapes go to the DrawList as a SpriteDraw and screen shapes as a QuadDraw. Each draw
 * carries a pointer to a member sprite, so the Shapes object must stay alive and in place while
 * such a draw is in use.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr float EDGE = 1.5f;  // pixels over which the disc fades out

std::vector<uint8_t> DiscPixels(int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance is measured from the pixel's centre. At size 64 the radius is 32: pixels up to
      // 30.5 away are opaque, and pixel (0, 31), about 31.5 away, gets alpha 84.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      float a = std::clamp((r - d) / EDGE, 0.f, 1.f);
      px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  }
  return px;
}

}  // namespace

Shapes::Shapes(RenderDevice& device) {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Sprite::FromTexture(Texture::FromPixels(device, 1, 1, white), 1);
  // Giving the pixel width as the second argument makes the disc one unit across, which
  // WorldCircle relies on when it scales by the diameter.
  circle_ = Sprite::FromTexture(Texture::FromPixels(device, CIRCLE_SIZE, CIRCLE_SIZE, DiscPixels(CIRCLE_SIZE)),
                                CIRCLE_SIZE);
}

void Shapes::WorldRect(DrawList& list, Vec2 centre, Vec2 size, Color color, int layer, int order) const {
  SpriteDraw d;
  d.sprite = &white_;
  d.position = {centre, 0};
  d.scale = size;  // the white sprite is one unit across
  d.color = color;
  d.layer = layer;
  d.order = order;
  list.AddSprite(d);
}

void Shapes::WorldCircle(DrawList& list, Vec2 centre, float radius, Color color, int layer, int order) const {
  SpriteDraw d;
  d.sprite = &circle_;
  d.position = {centre, 0};
  d.scale = {radius * 2, radius * 2};  // the disc sprite is one unit across
  d.color = color;
  d.layer = layer;
  d.order = order;
  list.AddSprite(d);
}

void Shapes::ScreenRect(DrawList& list, const Rect& rect, Color color, int layer, int order) const {
  QuadDraw q;
  q.rect = rect;
  q.color = color;
  q.sprite = &white_;
  q.layer = layer;
  q.order = order;
  list.AddQuad(q);
}

void Shapes::ScreenCircle(DrawList& list, Vec2 centre, float radius, Color color, int layer, int order) const {
  QuadDraw q;
  // The rectangle starts at its lower-left corner: centre (100, 50) with radius 10 gives x 90, y
  // 40, and 20 by 20.
  q.rect = {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
  q.color = color;
  q.sprite = &circle_;
  q.layer = layer;
  q.order = order;
  list.AddQuad(q);
}

}  // namespace eng
