#pragma once
// Stands a stretched UI rect (a scroll view's viewport) on the top edge of the bottom banner: its bottom offset
// is the banner's height in the canvas's units while banners may show, 0 otherwise. A scroll view so raised
// clamps its content above the banner, so the lowest button of a list can be scrolled fully into sight.
#include "game/foundation/BannerFollower.h"

namespace game {

class BannerViewport : public BannerFollower {
 public:
  // The bottom offset (canvas units) now applied.
  float Clearance() const { return clearance_; }
  void Sync() override;

 protected:
  // Before the scroll view and its owner measure the viewport in their Start.
  void Awake() override;

 private:
  float clearance_ = 0;
};

}  // namespace game
