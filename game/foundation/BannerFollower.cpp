#include "game/foundation/BannerFollower.h"

#include "game/ads/AdsManager.h"
#include "game/services/Kernel.h"

namespace game {

float BannerFollower::WantedBanner() const {
  const AdsManager* ads = manager_.Get();
  const bool noAds = ads ? ads->IsNoAds() : AdsManager::NoAds();
  return noAds ? 0.0f : AdsManager::BannerHeight;
}

void BannerFollower::FindManager() {
  if (AdsManager* ads = Kernel::ResolveDirty<AdsManager>()) manager_ = eng::Ref<AdsManager>(ads);
}

void BannerFollower::Start() {
  KernelLoadedView::Start();
  Sync();
}

void BannerFollower::OnKernelLoaded() {
  FindManager();
  AdsManager* ads = manager_.Get();
  if (!ads || bannerShown_.Active()) return;
  eng::Ref<BannerFollower> self(this);
  // A shown banner may have a new height; the no-ads switch destroys the banner, which reports it hidden.
  bannerShown_.Set(ads->onBannerShow, [self](bool) {
    if (BannerFollower* view = self.Get()) view->Sync();
  });
  Sync();
}

void BannerFollower::OnDestroy() { bannerShown_.Reset(); }

}  // namespace game
