/*
 * Paints a skeleton as screen-space quads for the UI. The element's pivot and canvasUnitsPerUnit
 * give a placement, the sibling SkeletonAnimation turns its pose into draw items through it, and
 * those with a visible colour, a texture and a positive size become quads carrying the paint's
 * clip, layer and order.
 */
#include "engine/scene/SkeletonGraphic.h"

#include <cmath>

#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SkeletonRenderer.h"
#include "engine/ui/UIGeometry.h"

namespace eng {
namespace {

Affine2 PivotPlacement(const UINode& node, float unitsPerUnit) {
  Vec2 p = node.PivotPoint();
  return node.toScreen * Affine2::Trs({p.x, p.y, 0}, 0, {unitsPerUnit, unitsPerUnit, 1});
}

}  // namespace

Affine2 SkeletonGraphic::SkeletonToScreen() const {
  return PivotPlacement(uigeom::Resolve(gameObject()), canvasUnitsPerUnit);
}

void SkeletonGraphic::Paint(const UIPaint& paint) const {
  auto* skel = gameObject().GetComponent<SkeletonAnimation>();
  if (!skel || !skel->IsActiveAndEnabled()) return;
  Color tintAll = DrawColor(paint.alpha);
  if (tintAll.a <= 0) return;
  // Scratch storage kept between paints, so it is emptied before it is filled again.
  items_.clear();
  skel->CollectDrawItems(items_, PivotPlacement(paint.node, canvasUnitsPerUnit));
  for (const SkeletonDrawItem& it : items_) {
    const SkeletonAttachment& a = *it.attachment;
    Color c{it.color.r * tintAll.r, it.color.g * tintAll.g, it.color.b * tintAll.b, it.color.a * tintAll.a};
    if (c.a <= 0) continue;
    const Sprite* sprite = SkeletonAttachmentSprite(a);
    if (!sprite || !sprite->texture) continue;
    // The attachment's box in screen pixels: its axes through the placement give size and turn; the sprite's
    // pivot lands on the attachment's origin, as in the world renderer.
    Vec2 xAxis{it.world.a, it.world.b}, yAxis{it.world.c, it.world.d};
    // An x axis 200 pixels long and an attachment 0.5 units wide give a quad 100 pixels wide.
    float w = xAxis.Length() * a.size.x, h = yAxis.Length() * a.size.y;
    if (w <= 0 || h <= 0) continue;
    QuadDraw q;
    q.rect = {it.world.tx - sprite->pivot.x * w, it.world.ty - sprite->pivot.y * h, w, h};
    q.pivot = sprite->pivot;
    q.rotation = std::atan2(xAxis.y, xAxis.x) * RAD2DEG;
    // Float noise from the matrix would otherwise leave an upright quad very slightly turned.
    if (std::fabs(q.rotation) < 1e-3f) q.rotation = 0;
    q.sprite = sprite;
    q.color = c;
    q.clip = paint.clip;
    q.layer = paint.layer;
    q.order = paint.order;
    paint.list->AddQuad(q);
  }
}

}  // namespace eng
