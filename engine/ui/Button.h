#pragma once
// A pressable control: onClick fires on a press and release on the button without leaving it.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;
  UIEvent<> onPointerExit;

 protected:
  void Pressed(const PointerData&) override { onPointerDown.Invoke(); }
  void Released(const PointerData&) override { onPointerUp.Invoke(); }
  void Exited(const PointerData&) override { onPointerExit.Invoke(); }
  void Clicked(const PointerData&) override { onClick.Invoke(); }
};

}  // namespace eng
