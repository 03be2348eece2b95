/*
 * Raises the rect's bottom edge by the banner height converted to canvas units, once on waking and
 * again on each later Sync.
 */
#include "game/foundation/BannerViewport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerHeightLoad.h"

namespace game {

void BannerViewport::Awake() {
  FindManager();
  Sync();
}

void BannerViewport::Sync() {
  auto* rect = gameObject().GetComponent<eng::RectTransform>();
  if (!rect) return;
  clearance_ = ScreenPixelsToCanvasUnits(*this, WantedBanner());
  rect->SetOffsetMin({rect->OffsetMin().x, clearance_});
}

}  // namespace game
