#pragma once
// Keeps the owned booster row clear of the adaptive banner: the row's panel rises by the banner's height (in
// its canvas's units) while banners may show, as the gameplay camera does for the launcher, so the row stays
// beside the launcher and below its height. Main thread only.
#include "engine/core/Object.h"
#include "game/foundation/BannerFollower.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class BoosterBannerFit : public BannerFollower {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  eng::Ref<eng::RectTransform> panel;
  eng::Ref<eng::Canvas> canvas;

  void Sync() override;
};

}  // namespace game
