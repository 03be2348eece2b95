#pragma once
// Placement maths shared by RectTransform queries, layout and the UI system's tree walk.
// An element's layout rect is in canvas units (origin at the canvas's bottom-left, y up) and follows from its
// parent's rect through anchors, pivot, anchored position and size delta; an object without a RectTransform fills
// its parent. The Transform's local scale and z rotation turn the element and its children about its pivot
// (the local position is not used by UI). The canvas scale factor then maps canvas units to screen pixels
// (bottom-left origin). Main thread only.
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace eng {

class Canvas;
class GameObject;

struct UINode {
  Rect rect;                // layout rect, canvas units, before scale and rotation
  Vec2 pivot{0.5f, 0.5f};   // 0..1 within rect
  Affine2 toScreen;         // canvas units of this element (and its children) -> screen pixels

  Vec2 PivotPoint() const { return {rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height}; }
};

// A screen-pixel rectangle turned by `rotation` degrees (counter-clockwise) about `pivot` (fraction of the
// rectangle, may lie outside 0..1): what the draw list's QuadDraw takes.
struct UIScreenBox {
  Rect rect;
  float rotation = 0;
  Vec2 pivot{0.5f, 0.5f};
};

namespace uigeom {

// The whole screen in pixels with no scaling: the parent of an element outside any canvas.
UINode ScreenNode();
UINode CanvasNode(const Canvas& canvas);
UINode ChildNode(const UINode& parent, const GameObject& object);
// Walks up to the nearest canvas (or the screen) and back down; immediate, no cached state.
UINode Resolve(const GameObject& object);

// `part` is a rect in the element's canvas units (its layout rect or a piece of it).
UIScreenBox ToScreenBox(const UINode& node, const Rect& part);
// Axis-aligned bounds of `part` on screen.
Rect ScreenBounds(const UINode& node, const Rect& part);
// Screen pixel -> the element's canvas units.
Vec2 ScreenToLocal(const UINode& node, Vec2 screen);

}  // namespace uigeom
}  // namespace eng
