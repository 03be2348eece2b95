/*
 * Stores the value and updates the graphic before notifying, so listeners already see the new
 * state in both.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace eng
