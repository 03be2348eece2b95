/*
 * Fits a background's scroll content to its map, then keeps only the pieces in the camera's view
 * active. Init resizes the content, aligns the two scroll views, stores the pieces and runs the
 * first visibility pass; Update repeats that pass while the map moves.
 */
#include "game/foundation/ScrollRectBG.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "engine/render/Camera.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/RendererExtensions.h"

namespace game {
namespace {

// The smallest squared scroll speed that counts as moving.
constexpr float MOVING_SQUARED = 9.9999994e-11f;

// Without a scene camera, a default one given the screen size stands in, so the pass still has a
// view to test against.
eng::Camera MainView() {
  if (eng::SceneCamera* cam = eng::SceneCamera::Main()) return cam->View();
  eng::Camera view;
  view.SetScreenSize(eng::Graphics::ScreenSize());
  return view;
}

}  // namespace

void ScrollRectBG::Init(std::int32_t num, std::vector<eng::Ref<eng::RectTransform>> tmpScrollBgs) {
  if (num < 1) {
    // Fewer chapters in all than built would divide by zero or grow the background.
    eng::Log::Warning("ScrollRectBG", "Init with a chapter ratio below 1 (" + std::to_string(num) + "); using 1");
    num = 1;
  }
  if (eng::RectTransform* content = scrollContent.Get()) {
    const eng::Rect r = content->Rect();
    content->sizeDelta = {r.width, r.height / static_cast<float>(num)};
    // Read back after the resize, since the offsets need the height the rect now has. A height of
    // 2000 gives y offsets of -2000 and 0.
    const float shrunk = content->Rect().height;
    content->SetOffsetMin({0, -shrunk});
    content->SetOffsetMax({0, 0});
  }
  eng::ScrollRect* map = scrollRect.Get();
  eng::ScrollRect* bg = scrollRectBG.Get();
  // A normalized position is a share of the scrollable range, so it is applied after the resize
  // has changed that range.
  if (map && bg) bg->SetNormalizedPosition(map->NormalizedPosition());
  scrollBgs = std::move(tmpScrollBgs);
  CheckBGVisible();
}

void ScrollRectBG::CheckBGVisible() {
  const eng::Camera view = MainView();
  for (const eng::Ref<eng::RectTransform>& ref : scrollBgs) {
    eng::RectTransform* piece = ref.Get();
    if (!piece) continue;
    const bool visible = RendererExtensions::IsVisibleFrom(*piece, view);
    eng::GameObject& obj = piece->gameObject();
    // Switches a piece only when its state in the hierarchy differs from the wanted one.
    if (visible && !obj.ActiveInHierarchy())
      obj.SetActive(true);
    else if (!visible && obj.ActiveInHierarchy())
      obj.SetActive(false);
  }
}

void ScrollRectBG::DeclareWiring(eng::Wiring& w) const {
  w.Ref("scrollRect", scrollRect);
  w.Ref("scrollRectBG", scrollRectBG);
  w.Ref("scrollContent", scrollContent);
}

void ScrollRectBG::Update() {
  eng::ScrollRect* map = scrollRect.Get();
  if (!map) return;
  const eng::Vec2 v = map->Velocity();
  if (v.x * v.x + v.y * v.y >= MOVING_SQUARED) CheckBGVisible();
}

}  // namespace game
