#pragma once
// Settings for a whole subtree: alpha multiplies the drawing of every element below (nested groups multiply),
// interactable=false disables every Selectable below (they show their disabled tint; their graphics still block),
// blocksRaycasts=false makes every element below invisible to input, so presses pass through to whatever is
// under them. A disabled CanvasGroup component has no effect.
#include "engine/core/Component.h"
#include "engine/ui/UIRoles.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
 public:
  CanvasGroup() { AddRoles(uirole::CANVAS_GROUP); }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The combined settings of every enabled group on `object` and its ancestors.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Combined(const GameObject& object);
};

}  // namespace eng
