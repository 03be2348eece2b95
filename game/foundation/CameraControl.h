#pragma once
// Fits the gameplay camera to the screen once, when the component is created, and shakes it on explosions.
// Screens are classified by ratio = height / width (single precision):
//   ratio <= WIDE_RATIO      wide: side walls on, UI canvas matched by height;
//   ratio <= NORMAL_RATIO    about 16:9: nothing changes;
//   otherwise                thin: the camera shows exactly `itemSize` world units across, and the camera
//                            rig, the launcher and the bottom panel move down by multiples of yMainCamera.
// A ratio equal to a threshold falls to the lower branch. The grid reads isVeryThinScreen and
// thinScreenYOffset when a level starts. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Canvas;
class GameObject;
class RectTransform;
class SceneCamera;
}  // namespace eng

namespace game {

class CameraControl : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float WIDE_RATIO = 1.67f;
  static constexpr float NORMAL_RATIO = 1.78f;
  static constexpr float THIN_CAMERA_Y = 5.6f;
  static constexpr int REFERENCE_WIDTH = 750;
  static constexpr float SHAKE_SECONDS = 0.1f;
  static constexpr float SHAKE_STRENGTH = 0.1f;

  eng::Ref<eng::GameObject> wallLeft;
  eng::Ref<eng::GameObject> wallRight;
  // The gameplay UI canvas, whose match setting a wide screen sets to 1 (match height).
  eng::Ref<eng::Canvas> ui;
  // The top bar of the gameplay UI; its rect height, in the canvas's units, enters the thin-screen shift.
  eng::Ref<eng::RectTransform> topRec;
  eng::Ref<eng::GameObject> tfMainCamera;
  eng::Ref<eng::GameObject> tfGun;
  eng::Ref<eng::GameObject> tfBottom;
  // The thin-screen shift unit; 0 unless the screen is thin. Reset by every fitting.
  static inline float yMainCamera = 0.0f;
  // Subtracted by the grid (with the safe area's notch height) from its top line on thin screens.
  float thinScreenYOffset = 0.0f;
  eng::Ref<eng::SceneCamera> cam;
  // World width a thin screen shows.
  float itemSize = 11.07f;
  bool isVeryThinScreen = false;
  bool isCamShaking = false;

  bool IsVeryThinScreen() const { return isVeryThinScreen; }

  // The fitting for a screen of w x h pixels (Awake runs it with the current screen).
  void Fit(int w, int h);
  // Starts a short position shake of the camera unless one runs.
  void ShakeCamera();
  // The top bar's rect height in canvas units; 0 without a bar.
  float TopBarHeight() const;

 protected:
  void Awake() override;
};

}  // namespace game
