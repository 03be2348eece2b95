#pragma once
// An on/off control: a click flips isOn and fires onValueChanged(isOn). `graphic` (a checkmark) is enabled
// exactly while isOn.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool IsOn() const { return isOn_; }
  // Fires onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

 protected:
  void Clicked(const PointerData&) override { SetIsOn(!isOn_); }
  void Start() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace eng
