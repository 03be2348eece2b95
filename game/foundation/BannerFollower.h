#pragma once
// The base of the scene parts that keep their layout clear of the adaptive banner at the bottom of the screen.
// The banner stays there for the whole run (the ads manager asks for a new one after every close), so what
// counts is whether banners may show at all (no no-ads right) and how tall the last one was; Sync runs when the
// view starts and on every banner event of the ads manager, whose handler is removed when the view is
// destroyed (the manager outlives every scene). Main thread only.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/services/BaseAction.h"
#include "game/services/KernelLoadedView.h"

namespace game {

class AdsManager;

class BannerFollower : public KernelLoadedView {
 public:
  // The banner height (screen pixels) to keep clear: 0 under no-ads or before any banner loaded.
  float WantedBanner() const;
  // Brings the layout in line with WantedBanner().
  virtual void Sync() = 0;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnKernelLoaded() override;
  // Finds the ads manager early, for a fitting done before Start.
  void FindManager();

 private:
  eng::Ref<AdsManager> manager_;
  Subscription<BooleanAction> bannerShown_;
};

}  // namespace game
