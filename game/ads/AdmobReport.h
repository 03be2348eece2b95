#pragma once
// The AdMob adapter's reporting helpers, shared by its source files: the "admob_" funnel through the Firebase
// controller (with the parameter hook), paid clicks, the last-screen replay, and moving an SDK callback to the
// main thread. Main thread only, except ToMain, which any thread may call.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "game/ads/AdsInstance.h"
#include "game/services/LogParameter.h"
#include "sdk/ads/Ads.h"

namespace game {

class FireBaseController;
class AdsInstanceAdmob;

namespace admob {

// Funnel steps as the parameter hook sees them.
enum Step { REQUEST = 3, LOAD_SUCCESS = 4, LOAD_FAIL = 5, OPEN_SUCCESS = 10, OPEN_FAIL = 11, CLOSE = 12, REWARD = 13 };

FireBaseController* FireBase();
// Posts a funnel event: the parameters pass the hook, then go out in the list form of LogEvent.
void Funnel(const char* eventName, int step, std::vector<LogParameter> parameters, AdTypeLog format);
// "ad_source", "ad_response_id".
std::vector<LogParameter> SourceAndResponse(const sdk::ads::ResponseInfo& info);
// "ad_source", "ad_value" (micros, unscaled), "ad_response_id".
std::vector<LogParameter> OpenSuccess(const sdk::ads::ResponseInfo& info, const sdk::ads::AdValue& value);
LogParameter ErrorCode(const sdk::ads::AdError& error);
// "paid_ad_click" (analytics only).
void PaidClick(AdTypeLog format, const std::string& placement);
// The replay of the last screen view, sent when a full-screen ad closes.
void LastScreenView();

// Runs `work(adapter)` on the main thread at the next frame, if the adapter still exists then.
template <class F>
void ToMain(const eng::Ref<AdsInstanceAdmob>& self, F work) {
  eng::MainThreadQueue::Post([self, work = std::move(work)]() mutable {
    if (AdsInstanceAdmob* adapter = self.Get()) work(*adapter);
  });
}

}  // namespace admob
}  // namespace game
