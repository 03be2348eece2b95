#pragma once
// Keeps a full-screen UI panel inside the screen's safe area, adding a fixed top inset on tall screens
// (ratio above NOTCHLESS_RATIO) that report no inset at all. The inset is a share of the screen's width, so a
// 540-pixel-wide screen keeps the same strip of its canvas (matched by width) as a 1080-pixel-wide one of the
// same shape. Changes nothing until InitSafeArea, which fits once from the current state (no re-fit on
// resize). Its object carries an eng::RectTransform under a canvas.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace eng {
class RectTransform;
}

namespace game {

class SafeAreaCanvas : public eng::Component {
 public:
  static constexpr float NOTCHLESS_RATIO = 2.06f;
  // Screen pixels on a screen NOTCHLESS_WIDTH pixels wide, in proportion on any other.
  static constexpr float NOTCHLESS_TOP_INSET = 70.0f;
  static constexpr float NOTCHLESS_WIDTH = 1080.0f;

  // The panel's top inset in canvas units / 100, set by InitSafeArea.
  float notchHeight = 0.0f;
  eng::Ref<eng::RectTransform> rectTransform;

  // The safe area (screen pixels, bottom-left origin) for a w x h screen reporting `reported`.
  static eng::Rect SafeAreaFor(int w, int h, eng::Rect reported);
  // The safe area of the current screen.
  static eng::Rect SafeArea();
  // Fits the panel to SafeArea() and sets notchHeight.
  void InitSafeArea();
  // The same for a given screen height and safe area.
  void InitSafeArea(int h, eng::Rect safeArea);
};

}  // namespace game
