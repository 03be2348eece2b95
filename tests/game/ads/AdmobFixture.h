#pragma once
// The AdMob adapter on an object of its own over the scripted ads stand-in, beside a small service kernel (the
// Firebase controller with remote configuration), so the funnel and revenue reach the analytics stand-in.
// Frames wait for the stand-ins' thread first, so an SDK answer reaches the adapter two frames after the call.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "game/ads/AdsInstanceAdmob.h"
#include "game/ads/AdsManager.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/ServicesFixture.h"
#include "game/services/UIDebugLog.h"
#include "sdk/ads/Ads.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace game {

class AdmobTest : public ServicesTest {
 protected:
  using Format = sdk::ads::AdFormat;
  using State = AdsInstance::AdsState;

  void SetUp() override {
    ServicesTest::SetUp();
    ResetFlags();
    sdk::ads::AdsScript::Reset();
    eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  }
  void TearDown() override {
    ResetFlags();
    eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
    ServicesTest::TearDown();
    sdk::ads::AdsScript::Reset();
  }
  static void ResetFlags() {
    AdsManager::VideoOpened = AdsManager::OpenAdsOrInterstitialOpened = AdsManager::BannerOpened = false;
    AdsManager::NotShowBanner = false;
    AdsManager::BannerHeight = 0;
  }

  // The kernel with analytics and remote configuration, up and ready (remote `values` answer the first fetch).
  void BootKernel(std::map<std::string, std::string> values = {}) {
    sdk::RemoteConfig::SetServerValues(std::move(values));
    eng::GameObject* root = eng::GameObject::Create("Kernel");
    eng::GameObject* firebase = eng::GameObject::Create("FireBase", root);
    auto* controller = firebase->AddComponent<FireBaseController>();
    controller->remoteConfigController = firebase->AddComponent<RemoteConfigController>();
    root->AddComponent<Kernel>()->fireBase = controller;
    // Ready, analytics up, and the first fetch's values active.
    auto up = [] {
      return Kernel::IsReady() && FireBaseController::DependencyStatusAvailable &&
             FireBaseController::FireBaseRemoteReady();
    };
    for (int i = 0; i < 600 && !up(); ++i) Frames(1);
    ASSERT_TRUE(up());
  }

  // Places the adapter with unit ids of its own and hands it fresh events, as the manager does.
  AdsInstanceAdmob* Place(int index = 0) {
    eng::GameObject* object = eng::GameObject::Create("AdsManager");
    admob = AdsInstanceAdmob::Place(object);
    initialized = std::make_shared<IntAction>();
    videoLoaded = std::make_shared<BooleanAction>();
    rewarded = std::make_shared<BaseAction>();
    bannerShow = std::make_shared<BooleanAction>();
    initialized->Action += [this](std::int32_t i) { initializedWith.push_back(i); };
    rewarded->Action += [this] { ++rewards; };
    bannerShow->Action += [this](bool shown) { bannerShown.push_back(shown); };
    videoLoaded->Action += [this](bool loaded) { videoLoadedSeen.push_back(loaded); };
    admob->SetupAction(index, initialized, videoLoaded, rewarded, bannerShow, true);
    return admob;
  }

  // Boots, places and runs until the first load of every format has been answered.
  AdsInstanceAdmob* Started(std::map<std::string, std::string> values = {}) {
    BootKernel(std::move(values));
    Place();
    Seconds(1.2);
    return admob;
  }

  // Runs frames until the stand-in has seen `count` requests of `format`; the real time it took (or -1).
  double SecondsUntilRequest(Format format, int count, double limit = 600) {
    const double start = eng::Time::RealtimeSinceStartup();
    while (sdk::ads::AdsScript::Requests(format) < count) {
      if (eng::Time::RealtimeSinceStartup() - start > limit) return -1;
      Frames(1);
    }
    return eng::Time::RealtimeSinceStartup() - start;
  }

  // Analytics events in order, those whose name starts with `prefix`.
  static std::vector<std::string> Events(const std::string& prefix = "admob_") {
    std::vector<std::string> names;
    for (const auto& call : sdk::Analytics::Calls())
      if (call.call == "event" && call.name.rfind(prefix, 0) == 0) names.push_back(call.name);
    return names;
  }
  // The parameters of the last event `name`, as "name=value" texts.
  static std::vector<std::string> Params(const std::string& name) {
    const auto calls = sdk::Analytics::Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->call == "event" && it->name == name) {
        std::vector<std::string> params;
        for (const auto& p : it->params) params.push_back(p.name + "=" + p.Text());
        return params;
      }
    return {"(no " + name + ")"};
  }
  int LogCount(const std::string& line) const { return log.Count(line); }

  eng::LogCapture log;
  AdsInstanceAdmob* admob = nullptr;
  std::shared_ptr<IntAction> initialized;
  std::shared_ptr<BooleanAction> videoLoaded;
  std::shared_ptr<BaseAction> rewarded;
  std::shared_ptr<BooleanAction> bannerShow;
  std::vector<std::int32_t> initializedWith;
  std::vector<bool> bannerShown;
  std::vector<bool> videoLoadedSeen;
  int rewards = 0;
};

}  // namespace game
