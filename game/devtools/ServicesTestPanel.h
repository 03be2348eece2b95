#pragma once
// The service test panel and the single-purpose SDK test buttons: every ad operation of the ads manager on a
// button, a coin counter fed by rewarded test videos, a remote-default inspector, a "delete every stored key"
// button, and a start-up script that shows the banner and posts a start event. Placed by the developer's
// overlay; nothing in the game refers to them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/devtools/ServiceTestTools.h"
#include "game/services/BaseAction.h"
#include "game/services/KernelLoadedView.h"
#include "game/services/PlayerPrefInt.h"

namespace eng {
class Button;
class Dropdown;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class ServicesTestPanel : public KernelLoadedView {
 public:
  static constexpr std::int32_t REWARD_COINS = 100;
  // The remote keys the inspector offers: the first ten, in value order.
  static constexpr std::int32_t REMOTE_KEY_OPTIONS = 10;

  eng::Ref<eng::Text> textCoin;
  eng::Ref<eng::Text> logText;
  std::vector<eng::Ref<eng::GameObject>> showGameObject;
  eng::Ref<eng::RectTransform> panelAds;
  std::unique_ptr<PlayerPrefInt> coin;
  eng::Ref<eng::Button> noAdsButton, watchAdsButton, btnBannerShow, btnBannerHide, btnBannerSwitchNative,
      btnBannerSwitchAdaptive, btnShowInterstitial, btnDeleteAllPref;
  std::vector<eng::Ref<eng::Button>> showButtons;
  eng::Ref<eng::Button> btnLogRemote;
  eng::Ref<eng::Dropdown> dropdownRemoteKey;

  void GetReward();
  void UpdateCoin(std::int32_t value);
  void ShowPage(std::size_t index);
  void LogRemote();
  // Deletes every stored key; only while the developer's overlay is on (false, with a log line, otherwise).
  bool DeleteAllPref();
  // The line the remote inspector wrote for the selected key, if any.
  const std::optional<std::string>& LastRemoteLine() const { return lastRemoteLine_; }

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
  void OnKernelLoaded() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  Subscription<BooleanAction> videoLoaded_;
  std::uint64_t purchaseHandler_ = 0;
  std::optional<std::string> lastRemoteLine_;
};

// Runs one built-in operation on a click of the button on its object.
class BuiltInButtonTestSdk : public eng::Component {
 public:
  BuiltInFunctionTestSdk Enum = BuiltInFunctionTestSdk::FillTestAds;
  std::int32_t value = 0;
  // False (with an error line) for a value outside the enumeration.
  bool Run();

 protected:
  void Start() override;
};

// Once the services are ready: the banner, then the "start_game" event.
class TestGameManager : public KernelLoadedView {
 protected:
  void OnKernelLoaded() override;
};

}  // namespace game
