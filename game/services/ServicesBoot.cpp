/*
 * Builds the tree of service objects under one root and takes the service layer back to a blank
 * state for tests. Create returns the kernel it holds if there is one; otherwise it opens the
 * event log, adds the services, and only then adds the Kernel component. SetRemoteOverrides hands
 * a file to sdk::RemoteConfig, so it has to run before the fetch that should answer with those
 * values. The kernel ref and the overrides path are the state kept here, and ResetAll clears both
 * along with the statics of the services and SDKs.
 */
#include "game/services/ServicesBoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsInstanceStubs.h"
#include "game/ads/AdsManager.h"
#include "game/ads/LoadingTransition.h"
#include "game/services/AppFlyerController.h"
#include "game/services/AppsFlyerController.h"
#include "game/services/EventController.h"
#include "game/services/EventTracking.h"
#include "game/services/FacebookController.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/Purchaser.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "game/services/VeltoTrackingHelper.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/screen/TestAdScreen.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/Crashlytics.h"
#include "sdk/analytics/Installations.h"
#include "sdk/analytics/Messaging.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/social/Social.h"
#include "sdk/store/Store.h"

namespace game {
namespace {


// A static inside a function is built on first use, so code running during static initialization
// of another file can call this too.
std::string& Overrides() {
  static std::string path;
  return path;
}

eng::Ref<Kernel>& Current() {
  static eng::Ref<Kernel> kernel;
  return kernel;
}

}  // namespace

// The path is stored only after the file has loaded, so a failed load returns its error and
// RemoteOverrides still gives the earlier path. An empty path skips the load and is simply stored.
std::string ServicesBoot::SetRemoteOverrides(const std::string& path) {
  // Read here, once: the stand-in keeps the values for the fetches of the run.
  if (!path.empty())
    if (std::string error = sdk::RemoteConfig::LoadServerValues(path); !error.empty()) return error;
  Overrides() = path;
  return "";
}

const std::string& ServicesBoot::RemoteOverrides() { return Overrides(); }

Kernel* ServicesBoot::Create() {
  if (Kernel* existing = Current().Get()) return existing;
  // A log that is already open keeps its path; the file in the player's data folder is used only
  // when none was chosen before.
  if (sdk::EventLog::Path().empty()) sdk::EventLog::Open(eng::Paths::UserDataDir() + "/" + EVENT_FILE);

  eng::GameObject* root = eng::GameObject::Create("Kernel");
  eng::GameObject* sdkObject = eng::GameObject::Create("FireBase", root);
  auto* fireBase = sdkObject->AddComponent<FireBaseController>();
  fireBase->remoteConfigController = sdkObject->AddComponent<RemoteConfigController>();
  eng::GameObject* appFlyer = eng::GameObject::Create("AppFlyer", root);
  appFlyer->AddComponent<AppFlyerController>();
  appFlyer->AddComponent<AppsFlyerController>();
  eng::GameObject::Create("Facebook", root)->AddComponent<FacebookController>();
  eng::GameObject::Create("Purchaser", root)->AddComponent<Purchaser>();
  eng::GameObject* adsObject = eng::GameObject::Create("AdsManager", root);
  adsObject->AddComponent<AdsManager>();
  // The ad networks: the remote "mediation_platform" picks among them, AdMob when it names none.
  AdsInstanceAdmob::Place(adsObject);
  adsObject->AddComponent<AdsInstanceIronSource>()->isDefault = false;
  adsObject->AddComponent<AdsInstanceMaxLovin>()->isDefault = false;
  // Services first: the kernel files what it finds among its children when it is created.
  auto* kernel = root->AddComponent<Kernel>();
  kernel->fireBase = fireBase;
  Current() = kernel;

  // Created without the root as parent, so it is not among the children that the kernel files.
  eng::GameObject::Create("EventController")->AddComponent<EventController>();
  if (!LoadingTransition::Instance.Get()) LoadingTransition::Create();
  // The ads stand-in's test ads are drawn over every scene for the whole run.
  sdk::ads::TestAdScreen::Create();
  return kernel;
}

void ServicesBoot::ResetAll() {
  // This comes first because a background job that is still running could write into the statics
  // while they are being cleared below.
  sdk::Background::WaitIdle();
  Current() = nullptr;
  Kernel::ResetStatics();
  FireBaseController::ResetStatics();
  SharedRemoteConfigController::ResetStatics();
  Velto::VeltoAnalyticTracker::ResetStatics();
  Velto::VeltoTrackingHelper::ResetStatics();
  UIDebugLog::ClearLogs();
  EventTracking::ClearPosted();
  AdsManager::ResetStatics();
  LoadingTransition::Instance = nullptr;
  sdk::Analytics::Reset();
  sdk::Crashlytics::Reset();
  sdk::Installations::Reset();
  sdk::Messaging::Reset();
  sdk::RemoteConfig::Reset();
  // Cleared together with the RemoteConfig values, so that the path reported does not outlive what
  // was loaded from it.
  Overrides().clear();
  sdk::Attribution::Reset();
  sdk::Social::Reset();
  sdk::Store::Reset();
  sdk::ads::AdsScript::Reset();
  // Last, so that events written during the resets above are dropped as well.
  sdk::EventLog::Clear();
}

}  // namespace game
