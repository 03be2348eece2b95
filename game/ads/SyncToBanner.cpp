/*
 * Keeps a view's visibility and height in step with the ad banner. OnKernelLoaded takes the
 * banner's current state and then listens for changes, while Start and Check measure again from
 * the shared AdsManager::BannerHeight.
 */
#include "game/ads/SyncToBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/foundation/ScreenInfo.h"
#include "game/services/Kernel.h"
#include "game/services/UIDebugLog.h"

namespace game {

void SyncToBanner::Start() {
  KernelLoadedView::Start();
  UpdateSize();
}

void SyncToBanner::OnKernelLoaded() {
  AdsManager* ads = Kernel::Resolve<AdsManager>();
  if (!ads) return;
  SetActive(ads->IsBannerShowing());
  // The handler goes through a handle, so an event that arrives after the view is gone does
  // nothing.
  eng::Ref<SyncToBanner> self(this);
  bannerShown_.Set(ads->onBannerShow, [self](bool shown) {
    SyncToBanner* view = self.Get();
    if (!view) return;
    UIDebugLog::Log("SyncToBanner: " + eng::BoolText(shown), LogType::Service);
    view->SetActive(shown);
    view->UpdateSize();
  });
}

void SyncToBanner::OnDestroy() { bannerShown_.Reset(); }

void SyncToBanner::UpdateSize() {
  eng::RectTransform* background = bannerUiBackground.Get();
  if (!background) return;
  // The banner height is in screen pixels and must be converted before addHeight, which is already
  // in canvas units, is added.
  background->sizeDelta.y = ScreenPixelsToCanvasUnits(*background, AdsManager::BannerHeight) + AddHeight();
}

void SyncToBanner::SetActive(bool active) { gameObject().SetActive(active); }

void SyncToBanner::Check() {
  if (AdsManager* ads = Kernel::Resolve<AdsManager>()) SetActive(ads->IsBannerShowing());
  UpdateSize();
}

bool SyncToBanner::HaveNotch() { return ScreenInfo::SafeArea().height < static_cast<float>(ScreenInfo::Height()); }

}  // namespace game
