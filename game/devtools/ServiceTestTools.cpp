/*
 * Small components that act through the prefs store, the remote config helper and the scene's UI.
 * The two button-driven ones subscribe in Start, and each listener reaches its component through
 * an eng::Ref captured by value. The remote label instead polls from Update, and the JSON builder
 * runs only when called. DoubleText is the shared number formatter, used here for remote values.
 */
#include "game/devtools/ServiceTestTools.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/devtools/DevOverlay.h"
#include "game/services/RemoteConfigHelper.h"

namespace game {
namespace {

constexpr double REMOTE_LABEL_DELAY_S = 3.0;

// Numeric values are written without quotes. An empty table still gives a complete document,
// {"data":[]}.
std::string ConditionsJson(const std::vector<IntKeyCondition>& entries) {
  std::string out = "{\"data\":[";
  for (std::size_t i = 0; i < entries.size(); ++i)
    out += (i ? "," : "") + std::string("{\"key\":") + std::to_string(entries[i].key) +
           ",\"value\":" + std::to_string(entries[i].value) + "}";
  return out + "]}";
}

std::string ConditionsJson(const std::vector<StringByCondition>& entries) {
  std::string out = "{\"data\":[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string value;
    for (char ch : entries[i].value) {
      // A quote or backslash inside the value would otherwise end or distort the JSON string: a"b
      // is written as a\"b.
      if (ch == '"' || ch == '\\') value += '\\';
      value += ch;
    }
    out += (i ? "," : "") + std::string("{\"key\":") + std::to_string(entries[i].key) + ",\"value\":\"" + value +
           "\"}";
  }
  return out + "]}";
}

}  // namespace

std::string DoubleText(double value) {
  char buffer[64];
  // to_chars adds no terminating zero, so the string is built from the range up to result.ptr. The
  // shortest form of a double fits easily in 64 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// ---- ShowTestPopupButton

game::TestPopup* ShowTestPopupButton::TestPopup() {
  if (game::TestPopup* popup = testPopup.Get()) return popup;
  game::TestPopup* found = nullptr;
  eng::World::ForEachObject([&found](eng::GameObject& object) {
    if (!found) found = object.GetComponent<game::TestPopup>();
  });
  // A failed search stores null, so the next call searches again.
  testPopup = found;
  return found;
}

void ShowTestPopupButton::Toggle() {
  if (game::TestPopup* popup = TestPopup()) popup->gameObject().SetActive(!popup->gameObject().ActiveSelf());
}

void ShowTestPopupButton::Start() {
  if (auto* press = gameObject().GetComponent<eng::Button>()) {
    eng::Ref<ShowTestPopupButton> self(this);
    press->onClick.AddListener([self] { self.Call([](ShowTestPopupButton& b) { b.Toggle(); }); });
  }
}

// ---- SetPlayerPref

void SetPlayerPref::Start() {
  // A key that was never stored leaves the field empty.
  if (eng::InputField* field = input.Get()) field->SetText(eng::Prefs::GetString(playerPrefKey, ""));
  if (eng::Button* press = button.Get()) {
    eng::Ref<SetPlayerPref> self(this);
    press->onClick.AddListener([self] { self.Call([](SetPlayerPref& p) { p.Store(); }); });
  }
}

void SetPlayerPref::Store() {
  // A developer's switch: the stored id changes which devices get test ads.
  if (!DevOverlay::Enabled()) {
    eng::Log::Warning("SetPlayerPref", "the test-device id is set from the developer's overlay only");
    return;
  }
  if (eng::InputField* field = input.Get()) eng::Prefs::SetString(playerPrefKey, field->GetText());
}

// ---- TextRemoteConfig

void TextRemoteConfig::Start() {
  // Both lookups replace whatever the scene put in these fields; a label kind missing from the
  // object becomes null and is skipped in Update.
  Text1 = gameObject().GetComponent<eng::Text>();
  Text2 = gameObject().GetComponent<eng::TextLabel>();
}

std::string TextRemoteConfig::CurrentText() const {
  const std::string name = eng::EnumNames<RemoteConfigKey>::Name(key);
  // The enum name leads in both modes, but here the value comes from stringKey: key name, "= ",
  // stringKey, a space, then the number.
  if (useString) return name + "= " + stringKey + " " + DoubleText(RemoteConfigHelper::GetValueDouble(stringKey));
  return name + "= " + DoubleText(RemoteConfigHelper::GetValueDouble(key));
}

void TextRemoteConfig::Update() {
  // Until then the labels keep their scene text.
  if (eng::Time::TimeSinceStart() <= REMOTE_LABEL_DELAY_S) return;
  const std::string text = CurrentText();
  if (eng::Text* rich = Text1.Get()) rich->text = text;
  if (eng::TextLabel* plain = Text2.Get()) plain->text = text;
}

// ---- JsonSampleCreator

std::vector<std::string> JsonSampleCreator::LogTimeGap() const {
  std::vector<std::string> texts{ConditionsJson(interstitialTimeGapByLevel), ConditionsJson(rewardedAdIdByLevel)};
  for (const std::string& text : texts) eng::Log::Info("JsonSampleCreator", text);
  return texts;
}

}  // namespace game
