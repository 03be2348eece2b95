#pragma once
// Keeps a UI element as tall as the loaded adaptive banner plus `addHeight` (canvas units): the element's size
// delta y follows every banner-shown event of the ads manager. The banner's height is in screen pixels; it is
// turned into the canvas's units first, so the element covers the banner on any screen. The handler is removed
// when the view is destroyed (the manager outlives every scene). Main thread only.
#include <cstdint>

#include "game/services/BaseAction.h"
#include "game/services/KernelLoadedView.h"

namespace game {

class AdsManager;

// The height in canvas units of `pixels` screen pixels for the canvas that holds `component` (unchanged when
// it is under no canvas or there is no screen).
float ScreenPixelsToCanvasUnits(const eng::Component& component, float pixels);

class BannerHeightLoad : public KernelLoadedView {
 public:
  // The last one created.
  static inline BannerHeightLoad* instance = nullptr;
  float addHeight = 0;

  void SetHeight();
  void SetHeightDefault();

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void OnEnable() override { SetHeight(); }
  void OnDestroy() override;
  void OnKernelLoaded() override;

 private:
  Subscription<BooleanAction> bannerShown_;
};

}  // namespace game
