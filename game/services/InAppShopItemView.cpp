/*
 * Fills a shop item's price labels and carries a click through to the purchaser and back. The
 * price is read again at start, on later enables and when the kernel has loaded, because the
 * purchaser may be absent at first. A finished purchase ends in the virtual Claim, where a derived
 * view gives out what was bought.
 */
#include "game/services/InAppShopItemView.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/services/AnalyticsNames.h"
#include "game/services/Kernel.h"
#include "game/services/Purchaser.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Shop";

}  // namespace

void BaseInAppView::Start() {
  KernelLoadedView::Start();
  started_ = true;
  UpdateView();
  if (eng::Button* b = buyButton.Get()) b->onClick.AddListener([this] { BuyClicked(); });
}

void BaseInAppView::OnEnable() {
  // Skips enables that come before Start, which does the first refresh itself.
  if (started_) UpdateView();
}

void BaseInAppView::UpdateView() {
  BasePurchaser* purchaser = Kernel::Resolve<BasePurchaser>();
  // Without a purchaser the labels are emptied.
  const std::string price = purchaser ? purchaser->GetPriceText(key) : std::string();
  if (eng::Text* t = textPrice.Get()) t->text = price;
  if (eng::Text* t = textPrice2.Get()) t->text = price;
}

void BaseInAppView::BuyClicked() {
  eng::Log::Info(MODULE, "click buy" + std::to_string(key));
  BasePurchaser* purchaser = Kernel::Resolve<BasePurchaser>();
  if (!purchaser) return;
  // The purchase may finish after the view is destroyed; Claim is then not called.
  eng::Ref<BaseInAppView> self(this);
  purchaser->Buy(key, [self] {
    if (BaseInAppView* v = self.Get()) v->Claim();
  });
}

void InAppShopItemView::Claim() {
  if (key == static_cast<std::int32_t>(BaseShopItemKey::NoAds)) {
    // The static flag is set first, so it is set even when no AdsManager is filed.
    AdsManager::SetNoAds(true);
    if (AdsManager* ads = Kernel::Resolve<AdsManager>()) ads->CheckNoAds();
    Kernel::LogFirebase(EventNameEnum::remove_ads_success);
  }
  eng::Log::Info(MODULE, "buy success" + std::to_string(key));
}

}  // namespace game
