#pragma once
// Developer components for trying the service layer on a device: a popup toggle, the extra ad test-device
// identifier's input, an on-screen remote value, and two data-only components for the editor. They act only
// where a scene or the developer's overlay places them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/services/ByLevelTables.h"
#include "game/services/RemoteConfigKey.h"

namespace eng {
class Button;
class InputField;
class Text;
class TextLabel;
}  // namespace eng

namespace game {

// The operation a single-purpose test button runs.
enum class BuiltInFunctionTestSdk : std::int32_t {
  FillTestAds = 0,
  EnableNoAds = 1,
  DisableNoAds = 2,
  ShowAdsIds = 3,
  ShowStatistics = 4,
  Vibrate = 5,
  AdmobInspector = 6,
  ShowInters = 7,
  LogStartLevel1000 = 8,
};

// Marks the object a ShowTestPopupButton toggles.
class TestPopup : public eng::Component {};

// Toggles the test popup's object on each click of the button on its own object.
class ShowTestPopupButton : public eng::Component {
 public:
  eng::Ref<game::TestPopup> testPopup;
  // testPopup, or (kept from then on) the first TestPopup of the loaded scenes, inactive ones included.
  game::TestPopup* TestPopup();
  void Toggle();

 protected:
  void Start() override;
};

// Shows and stores one stored text (by default the extra ad test-device identifier, read by the ad adapter at
// its next set-up).
class SetPlayerPref : public eng::Component {
 public:
  static constexpr const char* TEST_DEVICE_KEY = "test_device_id";
  std::string playerPrefKey = TEST_DEVICE_KEY;
  eng::Ref<eng::InputField> input;
  eng::Ref<eng::Button> button;
  void Store();

 protected:
  void Start() override;
};

// A remote value shown on its own object's labels, every frame once 3 s have passed.
class TextRemoteConfig : public eng::Component {
 public:
  RemoteConfigKey key = RemoteConfigKey::start_level_show_interstitial;
  bool useString = false;
  std::string stringKey;
  eng::Ref<eng::Text> Text1;
  eng::Ref<eng::TextLabel> Text2;
  std::string CurrentText() const;

 protected:
  void Start() override;
  void Update() override;
};

// Samples of the by-level JSON for the remote console, written to the log by hand from the editor.
class JsonSampleCreator : public eng::Component {
 public:
  std::vector<IntKeyCondition> interstitialTimeGapByLevel;
  std::vector<StringByCondition> rewardedAdIdByLevel;
  std::int32_t test1 = 0;
  // The two JSON texts, as logged.
  std::vector<std::string> LogTimeGap() const;
};

// Data only: nothing reads these.
class TestConditional : public eng::Component {
 public:
  bool WanderAround = false;
  float WanderDistance = 5;
  std::int32_t NextState = 0;
  float IdleTime = 5;
};

// The shortest decimal text of a double ("0.5", "3", "1e-05").
std::string DoubleText(double value);

}  // namespace game

ENUM_NAMES(game::BuiltInFunctionTestSdk, {game::BuiltInFunctionTestSdk::FillTestAds, "FillTestAds"},
           {game::BuiltInFunctionTestSdk::EnableNoAds, "EnableNoAds"},
           {game::BuiltInFunctionTestSdk::DisableNoAds, "DisableNoAds"},
           {game::BuiltInFunctionTestSdk::ShowAdsIds, "ShowAdsIds"},
           {game::BuiltInFunctionTestSdk::ShowStatistics, "ShowStatistics"},
           {game::BuiltInFunctionTestSdk::Vibrate, "Vibrate"},
           {game::BuiltInFunctionTestSdk::AdmobInspector, "AdmobInspector"},
           {game::BuiltInFunctionTestSdk::ShowInters, "ShowInters"},
           {game::BuiltInFunctionTestSdk::LogStartLevel1000, "LogStartLevel1000"})
