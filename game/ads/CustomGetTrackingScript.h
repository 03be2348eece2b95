#pragma once
// The game's hook on the "admob_" funnel: every funnel event's parameters pass through GetAdmobLog before they
// are posted. The base passes them on unchanged and in order; a game derives from it to reshape them. A hook is
// optional: the Firebase controller holds at most one (AttachTo), and without one the parameters pass as given.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/AdsInstance.h"
#include "game/services/LogParameter.h"

namespace game {

class FireBaseController;

class CustomGetTrackingScript : public eng::Component {
 public:
  // `step` is the event's funnel step, `adType` its ad format.
  virtual std::vector<LogParameter> GetAdmobLog(std::int32_t step, std::vector<LogParameter> input, AdTypeLog adType);
  // Makes this the controller's hook; the hook is skipped once this component is destroyed.
  void AttachTo(FireBaseController& fireBase);
};

}  // namespace game
