/*
 * Picks one of three layouts from the screen's height-to-width ratio and, on a thin screen,
 * resizes the camera and derives one shift that moves the rig, the launcher and the bottom panel
 * in fixed proportions. Besides the members, the result is left in the statics yMainCamera and
 * GameDefine::BOTTOM_UI. The shifts are taken from the objects' current positions, so they count
 * on a single thin fitting per set of objects.
 */
#include "game/foundation/CameraControl.h"

#include "engine/core/Wiring.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneCamera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ScreenInfo.h"
#include "game/grid/GameDefine.h"

namespace game {
namespace {

constexpr float BOTTOM_UI_MAX = 40.0f;
constexpr float BOTTOM_UI_FROM_RATIO = 1.778f;
constexpr float BOTTOM_UI_TO_RATIO = 2.055f;

void MoveLocalY(eng::GameObject* obj, float dy, bool zeroZ = false) {
  if (!obj) return;
  eng::Vec3 p = obj->transform().LocalPosition();
  obj->transform().SetLocalPosition({p.x, p.y - dy, zeroZ ? 0.0f : p.z});
}

}  // namespace

void CameraControl::Awake() {
  if (!cam) cam = gameObject().GetComponent<eng::SceneCamera>();
  Fit(ScreenInfo::Width(), ScreenInfo::Height());
}

void CameraControl::Fit(int w, int h) {
  if (!cam) cam = gameObject().GetComponent<eng::SceneCamera>();
  yMainCamera = 0.0f;
  if (w <= 0 || h <= 0) return;
  const float ratio = static_cast<float>(h) / static_cast<float>(w);
  if (ratio <= WIDE_RATIO) {
    if (eng::GameObject* wall = wallLeft.Get()) wall->SetActive(true);
    if (eng::GameObject* wall = wallRight.Get()) wall->SetActive(true);
    if (eng::Canvas* canvas = ui.Get()) canvas->matchWidthOrHeight = 1.0f;
    return;
  }
  if (ratio <= NORMAL_RATIO) return;

  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  // The view is 2 * o * aspect wide, so this half-height shows exactly itemSize across: 1080 x
  // 2160 has aspect 0.5, which gives o = 11.07.
  const float o = itemSize / (2.0f * aspect);
  if (eng::SceneCamera* camera = cam.Get()) {
    camera->orthographicSize = o;
    const eng::Vec3 p = camera->transform().Position();
    camera->transform().SetPosition({p.x, THIN_CAMERA_Y, p.z});
  }
  // Integer arithmetic that drops any fraction: 2160 * 750 / 1080 = 1500. Dividing the view's full
  // height by it makes u the world units per reference pixel.
  const int refH = h * REFERENCE_WIDTH / w;
  const float u = 2.0f * o / static_cast<float>(refH);
  const float topHeight = TopBarHeight();
  yMainCamera = (o - (GameDefine::SCREEN_TOP - THIN_CAMERA_Y) - 0.5f - 0.5f * u * topHeight) / u / 128.0f;
  MoveLocalY(tfMainCamera.Get(), yMainCamera);
  MoveLocalY(tfGun.Get(), 3.0f * yMainCamera);
  MoveLocalY(tfBottom.Get(), 2.75f * yMainCamera, true);
  // Rises linearly between the two ratios and is clamped outside them: a ratio of 2.0 gives about
  // 0.8, so BOTTOM_UI becomes about 32.
  const float t = std::clamp((ratio - BOTTOM_UI_FROM_RATIO) / (BOTTOM_UI_TO_RATIO - BOTTOM_UI_FROM_RATIO), 0.0f, 1.0f);
  GameDefine::BOTTOM_UI = BOTTOM_UI_MAX * t;
  isVeryThinScreen = true;
}

float CameraControl::TopBarHeight() const {
  const eng::RectTransform* bar = topRec.Get();
  return bar ? bar->Rect().height : 0.0f;
}

void CameraControl::ShakeCamera() {
  if (isCamShaking) return;
  eng::SceneCamera* camera = cam.Get();
  if (!camera) return;
  isCamShaking = true;
  // The component may be gone when the tween completes, so the callback holds a Ref and checks it
  // before clearing the flag.
  eng::Ref<CameraControl> self(this);
  eng::Tween::ShakePosition(&camera->gameObject(), SHAKE_SECONDS, SHAKE_STRENGTH, 10, 90, true).OnComplete([self] {
    if (CameraControl* c = self.Get()) c->isCamShaking = false;
  });
}

void CameraControl::DeclareWiring(eng::Wiring& w) const {
  w.Ref("cam", cam);
  w.Ref("wallLeft", wallLeft);
  w.Ref("wallRight", wallRight);
  w.Ref("ui", ui);
  w.Ref("topRec", topRec);
  w.Ref("tfMainCamera", tfMainCamera);
  w.Ref("tfGun", tfGun);
  w.Ref("tfBottom", tfBottom);
}

}  // namespace game
