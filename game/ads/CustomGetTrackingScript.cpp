/*
 * Forwards the controller's callback to the virtual GetAdmobLog, so a subclass's override decides
 * what gets posted.
 */
#include "game/ads/CustomGetTrackingScript.h"

#include <utility>

#include "engine/core/Object.h"
#include "game/services/FireBaseController.h"

namespace game {

std::vector<LogParameter> CustomGetTrackingScript::GetAdmobLog(std::int32_t, std::vector<LogParameter> input,
                                                               AdTypeLog) {
  return input;
}

void CustomGetTrackingScript::AttachTo(FireBaseController& fireBase) {
  // The callback holds a Ref instead of `this`: it may run after the component is destroyed, and
  // then returns the parameters unchanged.
  eng::Ref<CustomGetTrackingScript> self(this);
  fireBase.customTrackingScript = [self](std::int32_t step, std::vector<LogParameter> input, std::int32_t adType) {
    CustomGetTrackingScript* hook = self.Get();
    if (!hook) return input;
    return hook->GetAdmobLog(step, std::move(input), static_cast<AdTypeLog>(adType));
  };
}

}  // namespace game
