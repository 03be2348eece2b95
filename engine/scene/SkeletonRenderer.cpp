/*
 * Turns the posed attachments of the sibling SkeletonAnimation into world sprites.
 * CollectDrawItems supplies a matrix, colour and attachment per item; Submit splits the matrix
 * into position, rotation and scale, while WorldBounds measures the same items as a box. Plain
 * shapes come from white sprites built on first use, through a lookup shared with SkeletonGraphic.
 */
#include "engine/scene/SkeletonRenderer.h"

#include <cmath>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

namespace eng {
namespace {

// Plain white shapes, tinted per attachment. The sprite library holds them, so they go with the device they were
// made on: a device shut down and another one opened (even at the same address) gets new ones.
const Sprite* ShapeSprite(AttachmentShape shape) {
  const bool rect = shape == AttachmentShape::Rect;
  const char* name = rect ? "__skeleton_rect" : "__skeleton_circle";
  if (const Sprite* made = Graphics::FindSprite(name)) return made;
  constexpr int N = 64;
  std::vector<uint8_t> px(N * N * 4, 255);
  if (!rect) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / N - 0.5f, dy = (static_cast<float>(y) + 0.5f) / N - 0.5f;
        float d = std::sqrt(dx * dx + dy * dy);
        // d is a fraction of the width, so a pixel centre half a pixel inside the rim gets 0.5 and
        // is stored as 127, while the corners clamp to 0.
        float a = std::clamp((0.5f - d) * N, 0.f, 1.f);  // one-pixel soft edge
        px[static_cast<size_t>((y * N + x) * 4 + 3)] = static_cast<uint8_t>(a * 255);
      }
  }
  return Graphics::MakeSprite(name, N, N, px.data(), N);
}

}  // namespace

const Sprite* SkeletonAttachmentSprite(const SkeletonAttachment& a) {
  return a.shape == AttachmentShape::Sprite ? Graphics::GetSprite(a.sprite) : ShapeSprite(a.shape);
}

Rect SkeletonRenderer::WorldBounds() const {
  auto* skel = gameObject().GetComponent<SkeletonAnimation>();
  if (!skel) return {};
  items_.clear();
  skel->CollectDrawItems(items_);
  if (items_.empty()) return {};
  // The limits start inside out so that the first corner replaces them. A 2 by 1 box turned 90
  // degrees ends as bounds 1 wide and 2 high.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const SkeletonDrawItem& it : items_) {
    Vec2 half = it.attachment->size * 0.5f;
    for (Vec2 c : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
      Vec3 p = it.world.Apply({c.x, c.y, 0});
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SkeletonRenderer::Submit(DrawList& list) {
  auto* skel = gameObject().GetComponent<SkeletonAnimation>();
  if (!skel || !skel->IsActiveAndEnabled()) return;
  items_.clear();
  skel->CollectDrawItems(items_);
  int layer = Graphics::Layers().IndexOf(skel->SortingLayerName());
  int order = skel->SortingOrder();
  float z = transform().Position().z;
  for (const SkeletonDrawItem& it : items_) {
    if (it.color.a <= 0) continue;
    const SkeletonAttachment& a = *it.attachment;
    const Sprite* sprite = SkeletonAttachmentSprite(a);
    if (!sprite || !sprite->texture) continue;
    Vec2 native = sprite->WorldSize();
    // Both sizes are divisors in the scale below.
    if (native.x <= 0 || native.y <= 0) continue;
    Vec2 xAxis{it.world.a, it.world.b}, yAxis{it.world.c, it.world.d};
    // The rotation is read from the x axis alone, so a mirror has to show up as a flipped y: a
    // skeleton mirrored in x becomes a 180 degree turn with a negative y scale.
    float det = it.world.a * it.world.d - it.world.b * it.world.c;
    SpriteDraw d;
    d.sprite = sprite;
    d.position = {it.world.tx, it.world.ty, z};
    d.rotation = std::atan2(xAxis.y, xAxis.x) * RAD2DEG;
    // An attachment 3 units wide on a sprite 2 units wide scales by 1.5.
    d.scale = {xAxis.Length() * a.size.x / native.x, (det < 0 ? -1.f : 1.f) * yAxis.Length() * a.size.y / native.y};
    d.color = it.color;
    d.layer = layer;
    d.order = order;
    list.AddSprite(d);
  }
}

}  // namespace eng
