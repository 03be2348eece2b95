/*
 * Turns AdMob callback data into analytics. Builders pack ad source, value, response id and error
 * code into parameters; Funnel passes a list through the Firebase controller's hook and logs what
 * comes back. Paid clicks and the screen replay skip that path and post their own log objects.
 */
#include "game/ads/AdmobReport.h"

#include <memory>

#include "game/ads/AdsInstanceAdmob.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/VeltoLogs.h"

namespace game::admob {

// Resolved anew on each call and may be null, so callers test the result.
FireBaseController* FireBase() { return Kernel::ResolveDirty<FireBaseController>(); }

// Without a controller the event is dropped, not queued for later.
void Funnel(const char* eventName, int step, std::vector<LogParameter> parameters, AdTypeLog format) {
  FireBaseController* fireBase = FireBase();
  if (!fireBase) return;
  // The step goes only to the hook; LogEvent gets just the name and the shaped list.
  const std::vector<LogParameter> shaped =
      fireBase->GetAdmobParameter(step, std::move(parameters), static_cast<std::int32_t>(format));
  fireBase->LogEvent(eventName, shaped);
}

std::vector<LogParameter> SourceAndResponse(const sdk::ads::ResponseInfo& info) {
  return {LogParameter("ad_source", info.adapterClassName), LogParameter("ad_response_id", info.responseId)};
}

std::vector<LogParameter> OpenSuccess(const sdk::ads::ResponseInfo& info, const sdk::ads::AdValue& value) {
  return {LogParameter("ad_source", info.adapterClassName),
          LogParameter("ad_value", static_cast<float>(value.valueMicros)),
          LogParameter("ad_response_id", info.responseId)};
}

LogParameter ErrorCode(const sdk::ads::AdError& error) {
  return LogParameter("error_code", static_cast<std::int32_t>(error.code));
}

void PaidClick(AdTypeLog format, const std::string& placement) {
  auto click = std::make_shared<Velto::VeltoPaidAdClick>();
  click->ad_format = eng::EnumNames<AdTypeLog>::Name(format);
  click->ad_placement = placement;
  // A missing controller leaves the id at its default, but the click is still posted.
  if (FireBaseController* fireBase = FireBase()) click->fb_instance_id = fireBase->FirebaseInstanceId;
  click->Post(false);
}

void LastScreenView() { std::make_shared<Velto::VeltoLogLastScreenView>()->Post(false); }

}  // namespace game::admob
