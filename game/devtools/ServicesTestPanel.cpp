/*
 * Connects a panel of test buttons to the ads manager, the purchaser, the remote defaults and the
 * stored prefs. Setup has two stages: Start makes the coin counter and binds the buttons that can
 * be wired without the kernel, while OnKernelLoaded binds the rest and subscribes to service
 * events. Rewards and coin purchases both write to the coin counter, whose change callback
 * refreshes the label. Those service subscriptions are dropped in OnDestroy. Two further
 * components stand apart from the panel: one runs the single operation picked by its enum on a
 * click, the other shows a banner and logs an event once the kernel is loaded.
 */
#include "game/devtools/ServicesTestPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "engine/platform/Device.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/devtools/DevOverlay.h"
#include "game/screens/Settings.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/Purchaser.h"
#include "game/services/SharedRemoteConfigController.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoLogs.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "ServicesTestPanel";
// The purchase key that grants coins on the panel.
constexpr std::int32_t COIN_PRODUCT_KEY = 1;

// Resolved afresh on each call instead of being cached, so callers test for null every time.
AdsManager* Ads() { return Kernel::Resolve<AdsManager>(); }

// A button left unset is skipped, so a partly wired panel still starts. The listener holds its own
// copies of the panel reference and the action, since both outlive this call.
template <class F>
void Bind(const eng::Ref<eng::Button>& button, eng::Ref<ServicesTestPanel> panel, F action) {
  if (eng::Button* b = button.Get()) b->onClick.AddListener([panel, action] { panel.Call(action); });
}

std::shared_ptr<Velto::VeltoLogShowInterstitial> TestInterstitialLog() {
  return Velto::VeltoLogCreator::CreateDefaultLogInterstitial(std::string("test"));
}

}  // namespace

// ---- ServicesTestPanel

void ServicesTestPanel::Start() {
  // With a kernel that is already loaded, OnKernelLoaded can run before the lines below, so
  // nothing there may assume that coin exists.
  KernelLoadedView::Start();
  coin = std::make_unique<PlayerPrefInt>("coin");
  eng::Ref<ServicesTestPanel> self(this);
  coin->OnChanged = [self](std::int32_t v) { self.Call([v](ServicesTestPanel& p) { p.UpdateCoin(v); }); };
  // The callback reports later changes only, so the first value is read straight from the prefs,
  // with 0 when nothing is stored.
  UpdateCoin(eng::Prefs::GetInt("coin", 0));
  if (eng::Dropdown* dropdown = dropdownRemoteKey.Get()) {
    std::vector<std::string> names;
    // Option k carries the name of the enum value k, and LogRemote later uses that same text as
    // its lookup key.
    for (std::int32_t k = 0; k < REMOTE_KEY_OPTIONS; ++k)
      names.push_back(eng::EnumNames<RemoteConfigKey>::Name(static_cast<RemoteConfigKey>(k)));
    dropdown->SetOptions(std::move(names));
    // Selects the first entry without running the dropdown's change listeners.
    dropdown->SetValueWithoutNotify(0);
  }
  Bind(btnLogRemote, self, [](ServicesTestPanel& p) { p.LogRemote(); });
  // The index is captured by value, so the button at position 2 keeps opening page 2 after the
  // loop ends.
  for (std::size_t i = 0; i < showButtons.size(); ++i)
    Bind(showButtons[i], self, [i](ServicesTestPanel& p) { p.ShowPage(i); });
  Bind(noAdsButton, self, [](ServicesTestPanel&) {
    if (AdsManager* ads = Ads()) ads->EnableNoAds();
  });
}

void ServicesTestPanel::OnKernelLoaded() {
  AdsManager* ads = Ads();
  eng::Ref<ServicesTestPanel> self(this);
  if (ads) {
    // The event below tells only of later changes, so the button first takes the current state.
    if (eng::Button* watch = watchAdsButton.Get()) watch->interactable = ads->IsVideoAdsReady();
    videoLoaded_.Set(ads->onVideoLoaded, [self](bool loaded) {
      self.Call([loaded](ServicesTestPanel& p) {
        if (eng::Button* watch = p.watchAdsButton.Get()) watch->interactable = loaded;
      });
    });
  }
  // Coins are granted from the callback handed to ShowVideoAds, not from the click itself.
  Bind(watchAdsButton, self, [self](ServicesTestPanel&) {
    if (AdsManager* a = Ads())
      a->ShowVideoAds([self] { self.Call([](ServicesTestPanel& p) { p.GetReward(); }); },
                      std::make_shared<Velto::VeltoLogVideoRewarded>());
  });
  Bind(btnBannerShow, self, [](ServicesTestPanel&) {
    if (AdsManager* a = Ads()) a->CheckShowBanner();
  });
  Bind(btnBannerHide, self, [](ServicesTestPanel&) {
    if (AdsManager* a = Ads()) a->DestroyBanner();
  });
  Bind(btnBannerSwitchNative, self, [](ServicesTestPanel&) {
    if (AdsManager* a = Ads()) a->SwitchBanner(true);
  });
  Bind(btnBannerSwitchAdaptive, self, [](ServicesTestPanel&) {
    if (AdsManager* a = Ads()) a->SwitchBanner(false);
  });
  Bind(btnShowInterstitial, self, [](ServicesTestPanel&) {
    // Same arguments as the ShowInters case of BuiltInButtonTestSdk::Run, except the third, which
    // is true there.
    if (AdsManager* a = Ads()) a->ShowInterstitial(TestInterstitialLog(), false, false, nullptr, 0);
  });
  Bind(btnDeleteAllPref, self, [](ServicesTestPanel& p) { p.DeleteAllPref(); });
  if (BasePurchaser* purchaser = Kernel::Resolve<BasePurchaser>()) {
    // The returned handle is kept because Unsubscribe needs it to remove this handler; 0 stands
    // for no subscription.
    purchaseHandler_ = purchaser->onInAppPurchased.Action += [self](std::int32_t key) {
      self.Call([key](ServicesTestPanel& p) {
        // The counter may be made after this handler (a kernel that was ready before the panel started).
        if (key == COIN_PRODUCT_KEY && p.coin) p.coin->SetValue(Settings::GetCount("coin") + REWARD_COINS);
      });
    };
  }
}

void ServicesTestPanel::OnDestroy() { Unsubscribe(); }

void ServicesTestPanel::Unsubscribe() {
  // The manager and the purchaser outlive the panel: a later event must not reach a destroyed panel.
  videoLoaded_.Reset();
  // The purchaser is resolved again here, and the handle is cleared even if it is gone, so a
  // second call removes nothing more.
  if (BasePurchaser* purchaser = Kernel::Resolve<BasePurchaser>(); purchaser && purchaseHandler_)
    purchaser->onInAppPurchased.Action -= purchaseHandler_;
  purchaseHandler_ = 0;
}

void ServicesTestPanel::GetReward() {
  // The label is not touched here: it follows through coin->OnChanged, set in Start.
  if (coin) coin->SetValue(Settings::GetCount("coin") + REWARD_COINS);
}

void ServicesTestPanel::UpdateCoin(std::int32_t value) {
  if (eng::Text* t = textCoin.Get()) t->text = std::to_string(value);
}

// Exactly one page stays active for a valid index: with three pages, index 1 gives off, on, off.
// An index past the end hides them all.
void ServicesTestPanel::ShowPage(std::size_t index) {
  for (std::size_t j = 0; j < showGameObject.size(); ++j)
    if (eng::GameObject* page = showGameObject[j].Get()) page->SetActive(j == index);
}

void ServicesTestPanel::LogRemote() {
  const eng::Dropdown* dropdown = dropdownRemoteKey.Get();
  if (!dropdown) return;
  const std::string name = dropdown->SelectedText();
  // A key with no default record is reported by the lookup itself.
  const std::shared_ptr<BaseRemoteConfigDefault> value = SharedRemoteConfigController::Defaults().GetDefault(name);
  if (!value) return;
  // The last line logged is also kept in the panel; a failed lookup returns earlier and leaves the
  // previous one in place.
  lastRemoteLine_ = name + ": " + value->GetDefaultString(true);
  UIDebugLog::Log(*lastRemoteLine_, LogType::Service);
}

// Returns true only when the prefs were wiped. The overlay is checked at each call, not when the
// button is bound.
bool ServicesTestPanel::DeleteAllPref() {
  if (!DevOverlay::Enabled()) {
    eng::Log::Warning(MODULE, "deleting every stored key is for the developer's overlay only");
    return false;
  }
  eng::Prefs::DeleteAll();
  return true;
}

void ServicesTestPanel::DeclareWiring(eng::Wiring& w) const {
  w.Ref("textCoin", textCoin);
  w.Ref("watchAdsButton", watchAdsButton);
  w.Ref("noAdsButton", noAdsButton);
  w.Ref("btnBannerShow", btnBannerShow);
  w.Ref("btnBannerHide", btnBannerHide);
  w.Ref("btnBannerSwitchNative", btnBannerSwitchNative);
  w.Ref("btnBannerSwitchAdaptive", btnBannerSwitchAdaptive);
  w.Ref("btnShowInterstitial", btnShowInterstitial);
  w.Ref("btnDeleteAllPref", btnDeleteAllPref);
  w.Ref("btnLogRemote", btnLogRemote);
  w.Ref("dropdownRemoteKey", dropdownRemoteKey);
  // ShowPage uses a button's position as the page index, so lists of unequal length would leave a
  // page unreachable or a button that hides everything.
  w.Check("showButtons", showButtons.size() == showGameObject.size(), "needs one page button per page");
}

// ---- BuiltInButtonTestSdk

void BuiltInButtonTestSdk::Start() {
  if (auto* press = gameObject().GetComponent<eng::Button>()) {
    eng::Ref<BuiltInButtonTestSdk> self(this);
    press->onClick.AddListener([self] { self.Call([](BuiltInButtonTestSdk& b) { b.Run(); }); });
  }
}

// True means that Enum names a known operation, not that it had an effect: without an ads manager
// the ad cases still return true.
bool BuiltInButtonTestSdk::Run() {
  AdsManager* ads = Ads();
  switch (Enum) {
    case BuiltInFunctionTestSdk::FillTestAds:
      if (ads) ads->EnableTestAdsThenClearAds();
      return true;
    case BuiltInFunctionTestSdk::EnableNoAds:
      // The flag is set through a static call, so it changes even with no manager. It comes first
      // so that the manager's check then sees the new state.
      AdsManager::SetNoAds(true);
      if (ads) ads->CheckNoAds();
      return true;
    case BuiltInFunctionTestSdk::DisableNoAds:
      AdsManager::SetNoAds(false);
      if (ads) ads->ClearAds();
      return true;
    case BuiltInFunctionTestSdk::ShowAdsIds:
      if (ads) ads->ShowAdsIds();
      return true;
    // The braces give safe its own scope; without them the later case labels would jump over its
    // initialization, which C++ rejects.
    case BuiltInFunctionTestSdk::ShowStatistics: {
      const eng::Rect safe = eng::UISystem::SafeArea();
      UIDebugLog::Log("refreshRate:" + std::to_string(eng::Device::RefreshRate()), LogType::Service);
      UIDebugLog::Log("Screen.safeArea.height:" + DoubleText(safe.height), LogType::Service);
      // The cast drops the fraction, so a height of 1920.0 is logged as 1920, whereas the safe
      // area's height keeps its decimals.
      UIDebugLog::Log("Screen.height:" + std::to_string(static_cast<int>(eng::Graphics::ScreenSize().y)),
                      LogType::Service);
      return true;
    }
    case BuiltInFunctionTestSdk::Vibrate:
      return true;
    case BuiltInFunctionTestSdk::AdmobInspector:
      if (ads) ads->ShowDebugInspector();
      return true;
    case BuiltInFunctionTestSdk::ShowInters:
      if (ads) ads->ShowInterstitial(TestInterstitialLog(), false, true, nullptr, 0);
      return true;
    case BuiltInFunctionTestSdk::LogStartLevel1000: {
      // Posting keeps the event alive past this call: it is shared.
      auto start = std::make_shared<Velto::VeltoLogLevelStart>();
      start->level = "1000";
      start->Post(false);
      return true;
    }
  }
  // Reached only when Enum holds a number outside the listed cases, such as 9, so the number is
  // logged instead of a name.
  eng::Log::Error(MODULE, "no test operation " + std::to_string(static_cast<std::int32_t>(Enum)));
  return false;
}

// ---- TestGameManager

void TestGameManager::OnKernelLoaded() {
  // The two services are resolved separately, so a missing one does not hold back the other.
  if (AdsManager* ads = Ads()) ads->CheckShowBanner();
  if (FireBaseController* firebase = Kernel::Resolve<FireBaseController>()) firebase->LogEvent("start_game");
}

}  // namespace game
