/*
 * Draws a cover with a round hole and tests hits against the same circle. SetHoleFromScreen
 * converts pixels into the element's units, which InHole compares directly and Paint maps back to
 * the screen. Paint builds the cover from strips around the hole's bounding square, then fills
 * that square with a sprite when UISystem has one.
 */
#include "engine/ui/HoleMask.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace eng {

void HoleMask::SetHoleFromScreen(Vec2 screenCenter, float screenRadius) {
  UINode node = uigeom::Resolve(gameObject());
  center = uigeom::ScreenToLocal(node, screenCenter);
  // Taken as screen pixels per canvas unit: at 2, a 100 pixel radius becomes 50.
  float scale = std::hypot(node.toScreen.a, node.toScreen.b);
  radius = scale > 0 ? screenRadius / scale : 0;
}

bool HoleMask::InHole(Vec2 local) const { return radius > 0 && (local - center).SqrLength() < radius * radius; }

bool HoleMask::HitTest(const UINode& node, Vec2 local) const { return node.rect.Contains(local) && !InHole(local); }

void HoleMask::Paint(const UIPaint& paint) const {
  Color c = DrawColor(paint.alpha);
  if (c.a <= 0) return;
  // The cover does not turn: it is meant to lie over the whole screen.
  Rect bounds = uigeom::ScreenBounds(paint.node, paint.node.rect);
  auto quad = [&](const Rect& r, const Sprite* sprite, std::optional<Rect> clip) {
    QuadDraw q;
    q.rect = r;
    q.color = c;
    q.sprite = sprite;
    q.clip = clip;
    q.layer = paint.layer;
    q.order = paint.order;
    q.joined = true;
    paint.list->AddQuad(q);
  };
  if (radius <= 0) {
    quad(bounds, nullptr, paint.clip);
    return;
  }
  const Affine2& m = paint.node.toScreen;
  Vec2 hc = m.Apply({center.x, center.y, 0}).XY();
  float r = radius * std::hypot(m.a, m.b);
  Rect hole{hc.x - r, hc.y - r, 2 * r, 2 * r};
  // Two strips span the full width and two only the hole's height, so none overlap and the
  // translucent colour is not blended twice.
  const Rect strips[4] = {
      {bounds.x, bounds.y, bounds.width, hole.y - bounds.y},
      {bounds.x, hole.YMax(), bounds.width, bounds.YMax() - hole.YMax()},
      {bounds.x, hole.y, hole.x - bounds.x, hole.height},
      {hole.XMax(), hole.y, bounds.XMax() - hole.XMax(), hole.height},
  };
  for (const Rect& s : strips) {
    Rect cut = Rect::Intersect(s, bounds);
    // A hole reaching past an edge gives that strip a negative size; it is skipped.
    if (!cut.IsEmpty() && s.width > 0 && s.height > 0) quad(cut, nullptr, paint.clip);
  }
  if (const Sprite* soft = UISystem::HoleSprite()) {
    Rect area = paint.clip ? Rect::Intersect(bounds, *paint.clip) : bounds;
    quad(hole, soft, area);
  }
}

}  // namespace eng
