#include "engine/scene/RepeatingTextureRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace eng {
namespace {

// Pieces thinner than this fraction of a repeat are dropped rather than drawn as slivers.
constexpr float MIN_PIECE = 1e-4f;

// [start, 1) then [0, start): the two runs of texture coordinates one repeat shifted by `start` is cut into.
struct Run {
  float from, length;  // texture fraction
  float at;            // where the run starts across the rectangle, 0..1
};

int Runs(float offset, Run out[2]) {
  float start = offset - std::floor(offset);
  if (start >= 1.f) start = 0;  // floor rounding at huge offsets
  int n = 0;
  if (1.f - start > MIN_PIECE) out[n++] = {start, 1.f - start, 0};
  if (start > MIN_PIECE) out[n++] = {0, start, 1.f - start};
  return n;
}

}  // namespace

Vec2 RepeatingTextureRenderer::DrawnSize() const {
  Vec2 base = size;
  if ((base.x <= 0 || base.y <= 0) && sprite) base = sprite->WorldSize();
  Vec3 s = transform().LossyScale();
  return {base.x * std::fabs(s.x), base.y * std::fabs(s.y)};
}

Rect RepeatingTextureRenderer::WorldBounds() const {
  Vec2 d = DrawnSize();
  // A turned rectangle still fits in a square of its diagonal.
  float r = std::sqrt(d.x * d.x + d.y * d.y);
  Vec3 p = transform().Position();
  return {p.x - r * 0.5f, p.y - r * 0.5f, r, r};
}

void RepeatingTextureRenderer::Submit(DrawList& list) {
  if (!sprite || !sprite->texture || color.a <= 0 || sprite->source.width <= 0 || sprite->source.height <= 0)
    return;
  Vec2 drawn = DrawnSize();
  if (drawn.x <= 0 || drawn.y <= 0) return;
  const Rect& src = sprite->source;
  Run xs[2], ys[2];
  int nx = Runs(textureOffset.x, xs), ny = Runs(textureOffset.y, ys);
  // Each piece keeps the sprite's pixels per unit; the scale stretches one repeat over the rectangle.
  Vec2 scale{drawn.x * sprite->pixelsPerUnit / src.width, drawn.y * sprite->pixelsPerUnit / src.height};
  SpriteDraw d;
  d.position = transform().Position();
  d.rotation = transform().Rotation();
  d.scale = scale;
  d.color = color;
  d.layer = SortingLayerIndex() < 0 ? 1 : SortingLayerIndex();
  d.order = SortingOrder();
  d.joined = true;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      Sprite piece = *sprite;
      piece.source = {src.x + xs[i].from * src.width, src.y + ys[j].from * src.height, xs[i].length * src.width,
                      ys[j].length * src.height};
      // The pivot is the rectangle's centre expressed in the piece, so every piece turns about the same point.
      piece.pivot = {(0.5f - xs[i].at) / xs[i].length, (0.5f - ys[j].at) / ys[j].length};
      d.sprite = &piece;
      list.AddSprite(d);
    }
  }
}

}  // namespace eng
