#pragma once
// Shows its object (and sizes the background behind the banner) only while a banner is visible: once the
// services are ready it follows the ads manager's banner-shown event. Being inactive does not stop the handler,
// so the next banner brings the view back; destroying the view removes the handler. Main thread only.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/services/BaseAction.h"
#include "game/services/KernelLoadedView.h"

namespace eng {
class RectTransform;
}

namespace game {

class AdsManager;

class SyncToBanner : public KernelLoadedView {
 public:
  // The rectangle behind the banner; may be empty.
  eng::Ref<eng::RectTransform> bannerUiBackground;
  float addHeight = 0;
  float iosHomeButtonHeight = 100;

  float AddHeight() const { return addHeight; }
  // The background's size delta y = banner height (in canvas units) + addHeight.
  void UpdateSize();
  void SetActive(bool active);
  void Check();
  // The safe area is less tall than the screen.
  static bool HaveNotch();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnKernelLoaded() override;

 private:
  Subscription<BooleanAction> bannerShown_;
};

}  // namespace game
