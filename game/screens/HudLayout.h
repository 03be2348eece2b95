#pragma once
// Where the gameplay camera rests and how tall the HUD's top bar is, chosen together so that the grid's top
// row (its top edge at GameDefine::SCREEN_TOP + radius, world y 13.9) stays below the bar and the launcher's
// character (down to about world y -5) stays above the screen's bottom edge.
//
// On a 9:16 screen the camera shows 2 x CAMERA_SIZE = 21.6 world units from y -5.2 to 16.4; the bar, 170 of
// the HUD canvas's 1920 reference units, covers the top 1.91 units, down to y 14.49. Taller screens are
// fitted by CameraControl, which keeps the visible width at VIEW_WIDTH (the 9:16 width, so the fitting is
// continuous at 16:9) and lowers the camera by the bar's height; wider screens keep the camera and match the
// HUD canvas by height, so the bar keeps its share of the screen height. World units; canvas units for the
// bar.

namespace game {

struct HudLayout {
  static constexpr float CAMERA_X = 5.5f;
  static constexpr float CAMERA_Y = 5.6f;
  static constexpr float CAMERA_SIZE = 10.8f;
  // 2 x CAMERA_SIZE x 9 / 16.
  static constexpr float VIEW_WIDTH = 12.15f;
  static constexpr float CANVAS_WIDTH = 1080.0f;
  static constexpr float CANVAS_HEIGHT = 1920.0f;
  static constexpr float TOP_BAR_HEIGHT = 170.0f;
  // The objective counter, canvas units: the widest count it shows ("99/99", two digits on each side; no
  // shipped level asks for more than 11 items) on one line, between the objective icon and the bar's right rim.
  static constexpr float COUNTER_WIDTH = 176.0f;
  static constexpr float COUNTER_HEIGHT = 100.0f;
  static constexpr int COUNTER_FONT = 48;
  // The widest texts the counter and the score show (WidestText): two digits on each side of the counter, and a
  // six-digit score, a generous bound (the shipped levels' three-star scores stay below 3,000).
  static constexpr const char* WIDEST_COUNTER = "99/99";
  static constexpr const char* WIDEST_SCORE = "999999";
};

}  // namespace game
