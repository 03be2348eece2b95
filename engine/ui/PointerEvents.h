#pragma once
// Pointer down, up, exit and click for any UI object (it needs a raycast-target graphic on it or below it).
// Ignores presses while an enclosing CanvasGroup is not interactable. Listeners may read the pointer through
// Input::RawPosition().
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class PointerEvents : public UIBehaviour {
 public:
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;
  UIEvent<> onPointerExit;
  UIEvent<> onPointerClick;

 protected:
  bool AcceptsPress() const override { return CanvasGroup::Combined(gameObject()).interactable; }
  void OnPointerDown(const PointerData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerData&) override { onPointerUp.Invoke(); }
  void OnPointerExit(const PointerData&) override { onPointerExit.Invoke(); }
  void OnPointerClick(const PointerData&) override { onPointerClick.Invoke(); }
};

}  // namespace eng
