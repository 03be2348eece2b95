/*
 * Computes where elements lie by passing a UINode from parent to child. Each step works out the
 * layout rect in canvas units and extends the transform to screen pixels. Resolve builds such a
 * chain for a single object, while a tree walk can call ChildNode directly as it descends. The
 * remaining functions convert rects and points between the two spaces.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng::uigeom {
namespace {

Affine2 Translation(Vec2 t) {
  Affine2 m;
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

Affine2 Scaling(float s) {
  Affine2 m;
  m.a = m.d = s;
  return m;
}

}  // namespace

UINode ScreenNode() {
  Vec2 screen = UISystem::ScreenSize();
  return {{0, 0, screen.x, screen.y}, {0.5f, 0.5f}, Affine2{}};
}

UINode CanvasNode(const Canvas& canvas) {
  return {canvas.RootRect(), {0.5f, 0.5f}, Scaling(canvas.ScaleFactor())};
}

UINode ChildNode(const UINode& parent, const GameObject& object) {
  UINode node;
  const auto* rt = object.FirstWithRoles<const RectTransform>(uirole::RECT_TRANSFORM);
  node.rect = rt != nullptr ? rt->RectIn(parent.rect) : parent.rect;
  node.pivot = rt != nullptr ? rt->pivot : Vec2{0.5f, 0.5f};
  node.toScreen = parent.toScreen;
  const Transform& t = object.transform();
  Vec3 scale = t.LocalScale();
  float rotation = t.LocalRotation();
  if (rotation != 0 || scale.x != 1 || scale.y != 1) {
    Vec2 p = node.PivotPoint();
    // Read from right to left: move the pivot to the origin, scale and turn, move it back, then
    // apply the parent. With the pivot at x 100 and scale 2, a point at 110 lands at 120.
    node.toScreen = parent.toScreen * Translation(p) * Affine2::Trs({}, rotation, {scale.x, scale.y, 1}) *
                    Translation(-p);
  }
  return node;
}

UINode Resolve(const GameObject& object) {
  // A canvas starts its own chain even when nested, so nothing above it affects the result.
  if (const auto* canvas = object.FirstWithRoles<const Canvas>(uirole::CANVAS)) return CanvasNode(*canvas);
  const GameObject* parent = object.transform().Parent();
  return ChildNode(parent != nullptr ? Resolve(*parent) : ScreenNode(), object);
}

UIScreenBox ToScreenBox(const UINode& node, const Rect& part) {
  const Affine2& m = node.toScreen;
  float sx = std::hypot(m.a, m.b);
  // The determinant is the area scale. Dividing it by the width scale gives the height measured
  // square to the width: scales 2 and 3 give 6 / 2 = 3 at any angle.
  float sy = sx > 1e-6f ? std::fabs(m.a * m.d - m.b * m.c) / sx : 0.f;
  Vec2 p = node.PivotPoint();
  Vec3 s = m.Apply({p.x, p.y, 0});
  UIScreenBox box;
  box.rect = {s.x + (part.x - p.x) * sx, s.y + (part.y - p.y) * sy, part.width * sx, part.height * sy};
  box.rotation = std::atan2(m.b, m.a) * RAD2DEG;
  if (std::fabs(box.rotation) < 1e-3f) box.rotation = 0;
  // The pivot becomes a fraction of the part, not of the whole element. A pivot 10 pixels left of
  // a part 20 wide gives -0.5. Parts without size take 0.5, which avoids dividing by zero.
  box.pivot = {box.rect.width > 0 ? (s.x - box.rect.x) / box.rect.width : 0.5f,
               box.rect.height > 0 ? (s.y - box.rect.y) / box.rect.height : 0.5f};
  return box;
}

Rect ScreenBounds(const UINode& node, const Rect& part) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // Turning can make any corner the outermost one, so all four are tested. A square of side 100
  // turned 45 degrees is about 141 wide.
  for (Vec2 c : {part.Min(), Vec2{part.XMax(), part.y}, part.Max(), Vec2{part.x, part.YMax()}}) {
    Vec3 s = node.toScreen.Apply({c.x, c.y, 0});
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 ScreenToLocal(const UINode& node, Vec2 screen) {
  return node.toScreen.Inverse().Apply({screen.x, screen.y, 0}).XY();
}

}  // namespace eng::uigeom
