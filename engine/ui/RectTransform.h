#pragma once
// The rectangle of a UI element, relative to its parent's rectangle (the canvas at the top). Anchors are
// fractions of the parent rect; the pivot is the fraction of this rect that anchoredPosition places (measured from
// the anchor point at the pivot) and that scale and rotation turn about. sizeDelta is the size beyond the anchor
// span (the plain size when both anchors coincide). offsetMin/offsetMax are the distances of the bottom-left and
// top-right corners from the anchor corners; setting them adjusts anchoredPosition and sizeDelta.
// Every query computes from the current values up the parent chain, so a change is visible at once.
// Units: canvas units (see Canvas) unless stated as screen pixels (bottom-left origin).
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;

class RectTransform : public Component {
 public:
  RectTransform() { AddRoles(uirole::RECT_TRANSFORM); }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // A new active object under `parent` (null: scene root) carrying a RectTransform.
  static RectTransform* Create(std::string name, GameObject* parent);

  Vec2 OffsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vec2 OffsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  // Moves the bottom-left corner; the top-right corner stays.
  void SetOffsetMin(Vec2 offset);
  // Moves the top-right corner; the bottom-left corner stays.
  void SetOffsetMax(Vec2 offset);
  // Anchors at the parent's corners, no offsets: fills the parent.
  void Stretch();
  // Sets sizeDelta so that the rect has this size under the current anchors.
  void SetSize(Vec2 size);
  // This rect for a given parent rect.
  eng::Rect RectIn(const eng::Rect& parentRect) const;

  // Layout rect in canvas units (before this element's or its parents' scale and rotation).
  eng::Rect Rect() const;
  // Corners on screen in pixels, bottom-left origin: bottom-left, top-left, top-right, bottom-right, with scale
  // and rotation applied.
  std::array<Vec2, 4> WorldCorners() const;
  // The centre of the drawn rect in screen pixels.
  Vec2 ScreenCenter() const;
  // The world point under ScreenCenter() through `camera` (z = 0), so an effect can fly to a UI icon.
  Vec3 WorldCenter(const Camera& camera) const;
  // Same through the camera given to UISystem::SetCamera; the origin (logged) when none was given.
  Vec3 WorldCenter() const;
  // True when the screen pixel lies inside the drawn (scaled, turned) rect. Ignores masks and occlusion.
  bool ContainsScreenPoint(Vec2 screen) const;
  // Nearest canvas up the chain (this object included), or null.
  Canvas* GetCanvas() const;
};

}  // namespace eng
