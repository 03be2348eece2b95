#pragma once
// Keeps a full-screen UI panel inside the screen's safe area, adding a fixed top inset on tall screens
// (ratio above NOTCHLESS_RATIO) that report no inset at all: the same 70 screen pixels whatever the screen's
// width. Changes nothing until InitSafeArea, which fits once from the current state (no re-fit on resize). Its
// object carries an eng::RectTransform under a canvas.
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
  static constexpr float NOTCHLESS_TOP_INSET = 70.0f;  // screen pixels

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
