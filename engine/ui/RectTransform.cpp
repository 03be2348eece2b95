/*
 * Edits a rect's anchors, offsets and size, and answers where it lies in canvas units and on
 * screen. RectIn holds the layout formula for one given parent rect; the layout and screen queries
 * instead start from uigeom::Resolve, whose node carries the rect in canvas units and a toScreen
 * transform that maps its points to pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UISystem.h"

namespace eng {

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  return object->AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  // With pivot 0.5 and a change of 10, the size drops by 10 and the position moves by 5: the left
  // edge shifts 5 + 5 = 10, the right edge 5 - 5 = 0.
  Vec2 change = offset - OffsetMin();
  sizeDelta -= change;
  anchoredPosition += Vec2{change.x * (1 - pivot.x), change.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 change = offset - OffsetMax();
  sizeDelta += change;
  anchoredPosition += Vec2{change.x * pivot.x, change.y * pivot.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

void RectTransform::SetSize(Vec2 size) {
  const GameObject* parent = gameObject().transform().Parent();
  eng::Rect parentRect = parent != nullptr ? uigeom::Resolve(*parent).rect : uigeom::ScreenNode().rect;
  if (gameObject().GetComponent<Canvas>() != nullptr) return;  // a canvas is sized by the screen
  // The anchor span already supplies part of the size: in a parent 1000 wide with anchors 0 and 1,
  // a width of 900 needs a sizeDelta of -100.
  sizeDelta = {size.x - parentRect.width * (anchorMax.x - anchorMin.x),
               size.y - parentRect.height * (anchorMax.y - anchorMin.y)};
}

eng::Rect RectTransform::RectIn(const eng::Rect& parent) const {
  float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
  float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
  Vec2 size{ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
  // In a parent from 0 to 1000 with anchors 0 and 1, pivot 0.5, position 20 and sizeDelta -100,
  // the width is 900 and the pivot point 520, so the rect runs from 70 to 970.
  Vec2 pivotPoint{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
  return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

eng::Rect RectTransform::Rect() const { return uigeom::Resolve(gameObject()).rect; }

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  UINode node = uigeom::Resolve(gameObject());
  const eng::Rect& r = node.rect;
  std::array<Vec2, 4> out;
  Vec2 local[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = node.toScreen.Apply({local[i].x, local[i].y, 0}).XY();
  return out;
}

Vec2 RectTransform::ScreenCenter() const {
  UINode node = uigeom::Resolve(gameObject());
  return node.toScreen.Apply({node.rect.Center().x, node.rect.Center().y, 0}).XY();
}

Vec3 RectTransform::WorldCenter(const Camera& camera) const {
  Vec3 world = camera.ScreenToWorld(ScreenCenter());
  world.z = 0;
  return world;
}

Vec3 RectTransform::WorldCenter() const {
  const Camera* camera = UISystem::MainCamera();
  if (camera == nullptr) {
    Log::Warning("ui", "WorldCenter of '" + gameObject().Name() + "' without a camera (UISystem::SetCamera)");
    return {};
  }
  return WorldCenter(*camera);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  UINode node = uigeom::Resolve(gameObject());
  // The pixel is mapped back into the element's units, so a turned rect can be tested as an
  // upright one.
  return node.rect.Contains(uigeom::ScreenToLocal(node, screen));
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace eng
