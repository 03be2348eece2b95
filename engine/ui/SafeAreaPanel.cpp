/*
 * Turns a safe area in screen pixels into anchor fractions of the parent, which keeps the fit
 * independent of canvas scale.
 */
#include "engine/ui/SafeAreaPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

void SafeAreaPanel::Apply() {
  auto* rt = gameObject().FirstWithRoles<RectTransform>(uirole::RECT_TRANSFORM);
  Vec2 screen = UISystem::ScreenSize();
  if (rt == nullptr || screen.x <= 0 || screen.y <= 0) return;
  Rect area = safeAreaOverride ? *safeAreaOverride : UISystem::SafeArea();
  // A bottom inset of 96 on a 960-pixel-high screen gives anchorMin.y 0.1.
  rt->anchorMin = {area.x / screen.x, area.y / screen.y};
  rt->anchorMax = {area.XMax() / screen.x, area.YMax() / screen.y};
  rt->anchoredPosition = {};
  rt->sizeDelta = {};
}

}  // namespace eng
