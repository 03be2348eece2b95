#include "game/foundation/BannerCameraFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/scene/SceneCamera.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/ScreenInfo.h"
#include "game/play/Gun.h"
#include "game/play/MapMove.h"

namespace game {

float BannerCameraFit::CoveredHeight(float size, float bannerPx, float screenPx) {
  if (size <= 0 || bannerPx <= 0 || screenPx <= bannerPx) return 0;
  return 2.0f * size * bannerPx / (screenPx - bannerPx);
}

float BannerCameraFit::BaseSize() const {
  const eng::SceneCamera* camera = cam.Get();
  return camera ? camera->orthographicSize - addedHalf_ : 0;
}

void BannerCameraFit::Awake() {
  if (!cam) cam = gameObject().GetComponent<eng::SceneCamera>();
  // The banner of an earlier scene is still on screen: fit before anything reads the camera.
  FindManager();
  Apply(WantedBanner());
}

bool BannerCameraFit::CameraBusy() const {
  const CameraControl* control = cameraControl.Get();
  const MapMove* mover = mapMove.Get();
  return (control && control->isCamShaking) || (mover && mover->panPending);
}

void BannerCameraFit::Sync() {
  if (WantedBanner() == fittedBanner_) {
    pending_ = false;
    return;
  }
  pending_ = CameraBusy();
  if (!pending_) Apply(WantedBanner());
}

void BannerCameraFit::Update() {
  if (pending_ && !CameraBusy()) Sync();
}

void BannerCameraFit::Apply(float bannerPx) {
  eng::SceneCamera* camera = cam.Get();
  if (!camera) return;
  const float base = BaseSize();
  // A banner stands on the safe area: the home-indicator inset below it is kept clear with it, and on its own
  // when no banner shows.
  const float covered = std::max(0.0f, bannerPx) + ScreenInfo::SafeArea().y;
  const float half = 0.5f * CoveredHeight(base, covered, static_cast<float>(ScreenInfo::Height()));
  const float delta = half - addedHalf_;
  camera->orthographicSize = base + half;
  const eng::Vec3 p = camera->transform().Position();
  camera->transform().SetPosition({p.x, p.y - delta, p.z});
  addedHalf_ = half;
  fittedBanner_ = half > 0 ? bannerPx : 0.0f;
  if (Gun* launcher = gun.Get()) launcher->RefreshScreenAnchors();
}

void BannerCameraFit::DeclareWiring(eng::Wiring& w) const {
  w.Ref("cam", cam);
  w.Ref("cameraControl", cameraControl);
  w.Ref("mapMove", mapMove);
  w.Ref("gun", gun);
}

}  // namespace game
