// The service test components that need no ads: the popup toggle, the test-device id input, the on-screen
// remote value and the by-level JSON samples.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevOverlay.h"
#include "game/devtools/ServicesTestPanel.h"
#include "game/devtools/ServiceTestTools.h"
#include "tests/support/WorldFixture.h"

namespace {

// Runs the developer service components in a small world and reads back what they change: an
// object's active state, a stored preference, a label's text or the returned JSON. Buttons are
// pressed by invoking onClick directly, after a frame has let the components start. Preferences
// live outside the world, so they are emptied before and after each test, and a test writes the
// ones it needs before the component that reads them starts.
class ServiceTestToolsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
  }
  void TearDown() override {
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
};

TEST_F(ServiceTestToolsTest, ThePopupButtonFindsAnInactivePopupAndTogglesIt) {
  auto* popupObject = eng::GameObject::Create("Popup");
  auto* popup = popupObject->AddComponent<game::TestPopup>();
  // The popup is already inactive when the button component is created, so the lookup has to reach
  // inactive objects too.
  popupObject->SetActive(false);
  auto* buttonObject = eng::GameObject::Create("Toggle");
  auto* press = buttonObject->AddComponent<eng::Button>();
  auto* toggle = buttonObject->AddComponent<game::ShowTestPopupButton>();
  Frames(1);
  EXPECT_EQ(toggle->TestPopup(), popup);
  press->onClick.Invoke();
  EXPECT_TRUE(popupObject->ActiveSelf());
  press->onClick.Invoke();
  EXPECT_FALSE(popupObject->ActiveSelf());
}

TEST_F(ServiceTestToolsTest, TheDeviceIdInputShowsAndStoresItsKey) {
  eng::Prefs::SetString("test_device_id", "ABC");
  auto* object = eng::GameObject::Create("DeviceId");
  // The object stays inactive until input and button are assigned, so the component does not start
  // with either of them unset.
  object->SetActive(false);
  auto* field = object->AddComponent<eng::InputField>();
  auto* press = object->AddComponent<eng::Button>();
  auto* pref = object->AddComponent<game::SetPlayerPref>();
  pref->input = field;
  pref->button = press;
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(field->GetText(), "ABC");
  field->SetText("XYZ-123");
  press->onClick.Invoke();
  EXPECT_EQ(eng::Prefs::GetString("test_device_id"), "ABC") << "outside the developer's overlay nothing is stored";
  // The field still holds XYZ-123, so the overlay switch is the only difference from the press
  // before. The switch is static and is turned off again right after the press, so that later
  // tests start without it.
  game::DevOverlay::SetEnabled(true);
  press->onClick.Invoke();
  game::DevOverlay::SetEnabled(false);
  EXPECT_EQ(eng::Prefs::GetString("test_device_id"), "XYZ-123");
}

TEST_F(ServiceTestToolsTest, TheRemoteValueLabelWaitsThreeSecondsThenFollowsEveryFrame) {
  auto* object = eng::GameObject::Create("Remote");
  auto* text = object->AddComponent<eng::Text>();
  text->text = "before";
  auto* label = object->AddComponent<game::TextRemoteConfig>();
  label->key = game::RemoteConfigKey::start_level_show_interstitial;
  // At 60 frames a second this is 1 s, inside the wait. The 150 frames that follow bring it to 3.5
  // s, past the three seconds.
  Frames(60);
  EXPECT_EQ(text->text, "before");
  Frames(150);
  EXPECT_EQ(text->text, label->CurrentText());
  EXPECT_EQ(text->text.rfind("start_level_show_interstitial= ", 0), 0u) << text->text;
}

TEST_F(ServiceTestToolsTest, TheJsonSamplesUseTheByLevelForm) {
  auto* sample = eng::GameObject::Create("Sample")->AddComponent<game::JsonSampleCreator>();
  sample->interstitialTimeGapByLevel = {{{1}, 30}, {{10}, 20}};
  // The quote inside the value checks the escaping: written out raw, it would end the JSON string
  // early.
  sample->rewardedAdIdByLevel = {{{5}, "unit\"a"}};
  const std::vector<std::string> texts = sample->LogTimeGap();
  EXPECT_EQ(texts[0], R"({"data":[{"key":1,"value":30},{"key":10,"value":20}]})");
  EXPECT_EQ(texts[1], R"({"data":[{"key":5,"value":"unit\"a"}]})");
}

TEST_F(ServiceTestToolsTest, DeletingEveryKeyIsRefusedOutsideTheDevelopersOverlay) {
  eng::Prefs::SetInt("level", 7);
  // The overlay is not switched on in this test, so the call has to report false and leave the
  // stored 7 in place.
  auto* panel = eng::GameObject::Create("Panel")->AddComponent<game::ServicesTestPanel>();
  EXPECT_FALSE(panel->DeleteAllPref());
  EXPECT_EQ(eng::Prefs::GetInt("level"), 7);
}

}  // namespace
