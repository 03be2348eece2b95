#include "game/ads/BannerLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/ads/SyncToBanner.h"
#include "game/foundation/ScreenInfo.h"

namespace game {
namespace {

const eng::Color STRIP{0.05f, 0.06f, 0.12f, 0.92f};

// Full width, standing where the banner stands (on the safe area, above a home-indicator inset, which keeps
// showing the scene as every scene's does), no height until a banner has loaded. Its parent spans the screen,
// so the safe area's bottom is held as a fraction of it: a canvas whose scale changes after the scene is built
// (the gameplay canvas matched by height on a wide screen) keeps it on the safe area, where an offset in canvas
// units would slide into the inset.
eng::RectTransform* BottomStrip(const char* name, eng::GameObject* parent) {
  auto* strip = eng::RectTransform::Create(name, parent);
  const float height = static_cast<float>(ScreenInfo::Height());
  const float bottom = height > 0 ? ScreenInfo::SafeArea().y / height : 0.0f;
  strip->anchorMin = {0, bottom};
  strip->anchorMax = {1, bottom};
  strip->pivot = {0.5f, 0};
  strip->sizeDelta = {0, 0};
  strip->anchoredPosition = {0, 0};
  auto* image = strip->gameObject().AddComponent<eng::Image>();
  image->color = STRIP;
  image->raycastTarget = false;
  return strip;
}

}  // namespace

BannerHeightLoad* BuildBannerSpace(eng::GameObject* canvasRoot) {
  eng::RectTransform* strip = BottomStrip("BannerSpace", canvasRoot);
  const bool wasActive = strip->gameObject().ActiveSelf();
  strip->gameObject().SetActive(false);
  auto* view = strip->gameObject().AddComponent<BannerHeightLoad>();
  strip->gameObject().SetActive(wasActive);
  return view;
}

SyncToBanner* BuildBannerBackdrop(eng::GameObject* canvasRoot) {
  auto* frame = eng::RectTransform::Create("BannerFrame", canvasRoot);
  frame->Stretch();
  frame->gameObject().SetActive(false);
  auto* view = frame->gameObject().AddComponent<SyncToBanner>();
  view->bannerUiBackground = BottomStrip("BannerBackground", &frame->gameObject());
  frame->gameObject().SetActive(true);
  return view;
}

}  // namespace game
