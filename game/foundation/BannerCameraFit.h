#pragma once
// Keeps the gameplay camera's view clear of the adaptive banner at the bottom of the screen. While banners may
// show (no no-ads right) and a banner height is known, the view's top edge stays where it is and its bottom
// edge drops by the world height the banner strip covers, so what the unfitted camera showed now fills exactly
// the part of the screen above the banner: the launcher, the next bubble and the move counter sit just above
// the strip, and aiming, which maps screen points through the camera, stays exact.
//
// The fitting comes on when the scene starts (right after CameraControl's) and when a banner shows, follows a
// banner of another height, and goes away when no-ads is switched on. A change that arrives while the camera
// is being moved by someone else (the opening pan, a shake) waits until that ends, since those restore the
// position they started from. Main thread only.
#include "engine/core/Object.h"
#include "game/foundation/BannerFollower.h"

namespace eng {
class SceneCamera;
}

namespace game {

class CameraControl;
class Gun;
class MapMove;

class BannerCameraFit : public BannerFollower {
 public:
  void DeclareWiring(eng::Wiring& w) const override;

  eng::Ref<eng::SceneCamera> cam;
  // Its isCamShaking holds a change back.
  eng::Ref<CameraControl> cameraControl;
  // Its opening pan holds a change back.
  eng::Ref<MapMove> mapMove;
  // The launcher keeps its own screen position for the touch rules; it is refreshed after each change.
  eng::Ref<Gun> gun;

  // The world height below the view that a banner `bannerPx` tall on a screen `screenPx` tall covers, for a
  // camera of orthographic size `size`: 2 * size * bannerPx / (screenPx - bannerPx). 0 without a banner, and
  // for a banner that would leave no screen above it.
  static float CoveredHeight(float size, float bannerPx, float screenPx);

  // The banner height (screen pixels) the camera is fitted to now; 0 when unfitted.
  float FittedBanner() const { return fittedBanner_; }
  // The camera's size without the fitting.
  float BaseSize() const;
  // Brings the fitting in line with the banner and the no-ads right, now or once the camera is free.
  void Sync() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool CameraBusy() const;
  void Apply(float bannerPx);

  float fittedBanner_ = 0;
  // What the fitting added to the size (and took from the camera's y).
  float addedHalf_ = 0;
  bool pending_ = false;
};

}  // namespace game
