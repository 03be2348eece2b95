/*
 * Lifts the panel by the banner's height, scaled from screen to canvas: 150 on a 2400-high screen
 * with a 1920-high canvas gives 120. The x position is kept.
 */
#include "game/play/BoosterBannerFit.h"

#include "engine/core/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

void BoosterBannerFit::Sync() {
  eng::RectTransform* rt = panel.Get();
  const eng::Canvas* c = canvas.Get();
  const int screenHeight = ScreenInfo::Height();
  // The height is a divisor below, so 0 must stop here.
  if (rt == nullptr || c == nullptr || screenHeight <= 0) return;
  rt->anchoredPosition = {rt->anchoredPosition.x, WantedBanner() * c->Size().y / static_cast<float>(screenHeight)};
}

void BoosterBannerFit::DeclareWiring(eng::Wiring& w) const {
  w.Ref("panel", panel);
  w.Ref("canvas", canvas);
}

}  // namespace game
