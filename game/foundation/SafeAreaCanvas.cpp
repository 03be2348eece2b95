/*
 * Works out the usable screen area and fits a panel to it by stretching its anchors and turning
 * screen pixels into canvas offsets.
 */
#include "game/foundation/SafeAreaCanvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ScreenInfo.h"

namespace game {

eng::Rect SafeAreaCanvas::SafeAreaFor(int w, int h, eng::Rect reported) {
  // A zero width would make the ratio a division by zero, so the reported area is passed through.
  if (w <= 0) return reported;
  const float ratio = static_cast<float>(h) / static_cast<float>(w);
  // A 1080 x 2400 screen has ratio 2.22, so a reported height of 2400 becomes 2330; at 1080 x 1920
  // (1.78) nothing changes.
  if (ratio > NOTCHLESS_RATIO && reported.height == static_cast<float>(h))
    reported.height -= NOTCHLESS_TOP_INSET;
  return reported;
}

eng::Rect SafeAreaCanvas::SafeArea() {
  return SafeAreaFor(ScreenInfo::Width(), ScreenInfo::Height(), ScreenInfo::SafeArea());
}

void SafeAreaCanvas::InitSafeArea() { InitSafeArea(ScreenInfo::Height(), SafeArea()); }

void SafeAreaCanvas::InitSafeArea(int h, eng::Rect safeArea) {
  if (!rectTransform) rectTransform = gameObject().GetComponent<eng::RectTransform>();
  eng::RectTransform* rt = rectTransform.Get();
  if (!rt || h <= 0) {
    eng::Log::Error("SafeAreaCanvas", "the panel has no rect transform or the screen no height; not fitted");
    return;
  }
  const float height = static_cast<float>(h);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  float r = rt->Rect().height;
  rt->SetOffsetMin({0, safeArea.y / height * r});
  r = rt->Rect().height;
  rt->SetOffsetMax({0, safeArea.YMax() / height * r - r});
  // For a safe area from 0 to 2330 on a 2400 pixel screen and a rect 1200 units high, the top
  // offset is -35 and notchHeight 0.35.
  notchHeight = std::fabs(rt->OffsetMax().y) / 100.0f;
}

}  // namespace game
