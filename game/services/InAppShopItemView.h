#pragma once
// A shop button: shows the item's price (from the purchaser once the kernel is up) and, when clicked, buys
// the item; the remove-ads item, once the store reports the purchase done, switches the ads into their
// no-ads state and posts "remove_ads_success". Main thread only.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/services/KernelLoadedView.h"

namespace eng {
class Text;
class Button;
}  // namespace eng::ui

namespace game {

class BaseInAppView : public KernelLoadedView {
 public:
  std::int32_t key = 0;
  eng::Ref<eng::Text> textPrice;
  eng::Ref<eng::Text> textPrice2;
  eng::Ref<eng::Button> buyButton;

  virtual void UpdateView();
  // The buy step a click runs.
  void BuyClicked();
  virtual void Claim() {}

 protected:
  void Start() override;
  void OnEnable() override;
  void OnKernelLoaded() override { UpdateView(); }

 private:
  bool started_ = false;
};

class InAppShopItemView : public BaseInAppView {
 public:
  void Claim() override;
};

}  // namespace game
