/*
 * Sizes its element to the banner by turning AdsManager::BannerHeight into canvas units and
 * writing sizeDelta.y. The handler ignores the event's flag and reads the static again, so a
 * hidden banner leaves the element at the last loaded height.
 */
#include "game/ads/BannerHeightLoad.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/ScreenInfo.h"
#include "game/services/Kernel.h"

namespace game {

float ScreenPixelsToCanvasUnits(const eng::Component& component, float pixels) {
  const eng::Canvas* canvas = component.gameObject().GetComponentInParent<eng::Canvas>();
  const int screenHeight = ScreenInfo::Height();
  if (!canvas || screenHeight <= 0) return pixels;
  // A 150-pixel banner on a 2400-pixel screen, under a canvas 1920 units high, becomes 150 * 1920
  // / 2400 = 120 units.
  return pixels * canvas->Size().y / static_cast<float>(screenHeight);
}

void BannerHeightLoad::Start() {
  KernelLoadedView::Start();
  SetHeight();
}

void BannerHeightLoad::OnKernelLoaded() {
  AdsManager* ads = Kernel::ResolveDirty<AdsManager>();
  if (!ads) return;
  eng::Ref<BannerHeightLoad> self(this);
  bannerShown_.Set(ads->onBannerShow, [self](bool) {
    if (BannerHeightLoad* view = self.Get()) view->SetHeight();
  });
}

void BannerHeightLoad::OnDestroy() {
  // A later view may have taken `instance` over, so only its current holder clears it.
  if (instance == this) instance = nullptr;
  bannerShown_.Reset();
}

void BannerHeightLoad::SetHeight() {
  auto* rect = gameObject().GetComponent<eng::RectTransform>();
  if (!rect) return;
  rect->sizeDelta.y = addHeight + ScreenPixelsToCanvasUnits(*this, AdsManager::BannerHeight);
}

void BannerHeightLoad::SetHeightDefault() {
  if (auto* rect = gameObject().GetComponent<eng::RectTransform>()) rect->sizeDelta.y = addHeight;
}

}  // namespace game
