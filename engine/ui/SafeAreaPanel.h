#pragma once
// Fits its object's rect to the screen's safe area (UISystem::SafeArea(), or an injected rect in screen pixels)
// by setting anchors with zero offsets. Its parent must cover the whole screen (the canvas). Re-applied every
// frame before input and drawing, and on Apply().
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class SafeAreaPanel : public Component {
 public:
  SafeAreaPanel() { AddRoles(uirole::SAFE_AREA_PANEL); }

  std::optional<Rect> safeAreaOverride;  // screen pixels, bottom-left origin

  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

}  // namespace eng
