#pragma once
// The screen the fitting components read: the device's pixel size and safe area (bottom-left origin), or,
// without a device (headless tests), what the UI system was told with UISystem::SetScreen.
#include "engine/core/Vec.h"
#include "engine/render/Rect.h"

namespace game {

class ScreenInfo {
 public:
  static int Width();
  static int Height();
  // The safe area in screen pixels; the whole screen when none is reported.
  static eng::Rect SafeArea();
  // Height / width in single precision, the "ratio" of the fitting rules; 0 without a screen.
  static float Ratio();
  // Dots per inch of the display (the device's default when it cannot tell).
  static float Dpi();
};

}  // namespace game
