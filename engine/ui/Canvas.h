#pragma once
// The root of a UI tree. Canvas units are reference pixels: the canvas scales them to the screen by
//   scale = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight))
// so match 0 fits the width, 1 the height. The canvas covers the whole screen: its size in canvas units is the
// screen size divided by the scale; its own RectTransform values are ignored.
// Canvases draw in (sortingLayer, sortingOrder) order, ties in the order they were enabled; input goes to the
// top-most one first. An enabled canvas is registered with UISystem (OnEnable/OnDisable). A canvas inside another
// canvas's tree is drawn as a root of its own, not as part of its parent.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/UIRoles.h"

namespace eng {

// Overlay and camera modes draw the same way here: as screen quads after the world.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
 public:
  Canvas() { AddRoles(uirole::CANVAS); }

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0..1
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingLayer = SortingLayers::BUILTIN_UI;
  int sortingOrder = 0;
  // A touch blocker: while on, a press anywhere on the screen stops at this canvas (after its own elements),
  // so nothing below it, UI or world, sees the press.
  bool blocksAllInput = false;

  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // For the screen given to UISystem::SetScreen.
  float ScaleFactor() const;
  // The canvas size in canvas units.
  Vec2 Size() const;
  Rect RootRect() const { return {0, 0, Size().x, Size().y}; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
