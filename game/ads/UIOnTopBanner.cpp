/*
 * Sets a UI element's vertical position from the screen density and the canvas scale, one time at
 * start.
 */
#include "game/ads/UIOnTopBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

float UIOnTopBanner::BannerHeightInCanvas(float dpi, float canvasHeight, float screenHeight) {
  if (screenHeight <= 0) return 0;
  // At 160 dpi one dp is one pixel. A density of 320 gives 100 pixels, or 50 units on a canvas 960
  // high over a screen 1920 high.
  return dpi * BANNER_DP / 160.0f * (canvasHeight / screenHeight);
}

void UIOnTopBanner::Start() {
  eng::RectTransform* target = rect.Get();
  if (!target) return;
  // The canvas rectangle's height in canvas units: a root canvas covers the whole screen.
  float canvasHeight = 0;
  if (eng::RectTransform* c = canvasRect.Get()) {
    const auto* canvas = c->gameObject().GetComponent<eng::Canvas>();
    // Without a Canvas component the rectangle's own height serves; with no canvasRect it stays 0,
    // and so does the offset.
    canvasHeight = canvas ? canvas->Size().y : c->sizeDelta.y;
  }
  adHeightInUI = BannerHeightInCanvas(ScreenInfo::Dpi(), canvasHeight, static_cast<float>(ScreenInfo::Height()));
  target->anchoredPosition = {target->anchoredPosition.x, adHeightInUI};
}

void UIOnTopBanner::DeclareWiring(eng::Wiring& w) const {
  w.Ref("rect", rect);
  w.Ref("canvasRect", canvasRect);
}

}  // namespace game
