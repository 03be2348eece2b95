/*
 * Builds typed default records from table rows, and answers each record's value from its saved
 * copy or its built-in default. Saving and reading form a loop with RemoteConfigHelper:
 * SavePlayerPref takes the value from the helper, and the helper falls back to the getters here.
 * SavePlayerPref therefore asks HasUsableValue first, or it could store the fallback as if it were
 * a remote value. A saved integer has two possible forms, which SavePlayerPref and ReadSavedInt64
 * have to agree on.
 */
#include "game/services/RemoteConfigDefault.h"

#include <charconv>
#include <climits>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFormat.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/RemoteValueRules.h"

namespace game {

std::int64_t ReadSavedInt64(const std::string& storeKey, std::int64_t fallback) {
  if (!eng::Prefs::HasKey(storeKey)) return fallback;
  const std::string text = eng::Prefs::GetString(storeKey, "");
  // Text is tried first. An empty result is taken to mean that the entry was stored as an integer,
  // which GetInt then reads.
  if (!text.empty()) {
    std::int64_t out = 0;
    // Text that does not start with a number, or whose number does not fit 64 bits, gives the
    // fallback. Parsing stops at the first character that is not a digit, so "12x" reads as 12.
    if (std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{}) return out;
    return fallback;
  }
  return eng::Prefs::GetInt(storeKey, 0);
}

std::int64_t BaseRemoteConfigDefault::GetDefaultInt(bool playerPrefsOr) const {
  if (!playerPrefsOr || !eng::Prefs::HasKey(PlayerPrefKey())) return defaultInt;
  // A copy saved before values were checked may hold one the game cannot use.
  const std::int64_t saved = ReadSavedInt64(PlayerPrefKey(), defaultInt);
  // The rules judge text, so the number is written out for the check. A saved -1 for
  // interstitial_time_gap lies outside its range, and defaultInt answers.
  return RemoteValueRules::Usable(GetKey(), std::to_string(saved)) ? saved : defaultInt;
}

bool BaseRemoteConfigDefault::GetDefaultBoolean(bool playerPrefsOr) const {
  // No rule check is needed, because the copy is saved as 1 or 0 and both are accepted boolean
  // forms.
  if (playerPrefsOr && eng::Prefs::HasKey(PlayerPrefKey())) return eng::Prefs::GetInt(PlayerPrefKey(), 0) != 0;
  return defaultBoolean;
}

float BaseRemoteConfigDefault::GetDefaultFloat(bool playerPrefsOr) const {
  if (!playerPrefsOr || !eng::Prefs::HasKey(PlayerPrefKey())) return defaultFloat;
  const float saved = eng::Prefs::GetFloat(PlayerPrefKey(), defaultFloat);
  return RemoteValueRules::Usable(GetKey(), eng::FloatText(saved)) ? saved : defaultFloat;
}

std::string BaseRemoteConfigDefault::GetDefaultString(bool playerPrefsOr) const {
  if (!playerPrefsOr || !eng::Prefs::HasKey(PlayerPrefKey())) return defaultString;
  std::string saved = eng::Prefs::GetString(PlayerPrefKey(), defaultString);
  return RemoteValueRules::Usable(GetKey(), saved) ? saved : defaultString;
}

std::string BaseRemoteConfigDefault::JsonText() const {
  if (jsonTextAsset.empty()) return "";
  return eng::Resources::LoadText(jsonTextAsset).value_or("");
}

void BaseRemoteConfigDefault::SavePlayerPref() const {
  const std::string key = GetKey();
  // A value the game cannot use is not saved: the copy of an earlier good one stays.
  if (!RemoteConfigHelper::HasUsableValue(key)) return;
  switch (dataType) {
    case DataType::String: eng::Prefs::SetString(PlayerPrefKey(), RemoteConfigHelper::GetValueString(key)); break;
    case DataType::Int: {
      const std::int64_t value = RemoteConfigHelper::GetValueInt(key);
      // 2147483647 is stored as an integer and 2147483648 as text, since the store's integer call
      // takes an int and the cast would change the larger value.
      if (value >= INT32_MIN && value <= INT32_MAX)
        eng::Prefs::SetInt(PlayerPrefKey(), static_cast<int>(value));
      else
        eng::Prefs::SetString(PlayerPrefKey(), std::to_string(value));
      break;
    }
    case DataType::Float:
      eng::Prefs::SetFloat(PlayerPrefKey(), static_cast<float>(RemoteConfigHelper::GetValueDouble(key)));
      break;
    case DataType::Boolean: eng::Prefs::SetInt(PlayerPrefKey(), RemoteConfigHelper::GetValueBoolean(key) ? 1 : 0); break;
    // Json keys get no saved copy; their default text is read from the asset through JsonText.
    case DataType::Json: break;
  }
}

std::shared_ptr<BaseRemoteConfigDefault> BaseRemoteConfigDefault::FromJson(const eng::JsonValue& row, bool byEnum) {
  const std::string key = row["key"].AsString();
  const std::optional<DataType> type = eng::EnumNames<DataType>::Parse(row["type"].AsString());
  if (!type) {
    eng::Log::Error("RemoteConfig", "default of " + key + " has an unknown type \"" + row["type"].AsString() + "\"");
    return nullptr;
  }
  std::shared_ptr<BaseRemoteConfigDefault> record;
  // With byEnum the key must name a RemoteConfigKey, or the row is dropped with an error line and
  // a null result. Without it any key text is accepted, so keys outside the enum can have defaults
  // too.
  if (byEnum) {
    const std::optional<RemoteConfigKey> k = eng::EnumNames<RemoteConfigKey>::Parse(key);
    if (!k) {
      eng::Log::Error("RemoteConfig", "default of an unknown remote key \"" + key + "\"");
      return nullptr;
    }
    record = std::make_shared<RemoteConfigDefaultByKey>(*k);
  } else {
    record = std::make_shared<RemoteConfigDefaultByString>(key);
  }
  record->dataType = *type;
  const eng::JsonValue value = row["value"];
  // Only the field that matches the type is filled. The others keep their initial values, so
  // GetDefaultFloat(false) on an Int record of 30 answers 0.
  switch (*type) {
    case DataType::String: record->defaultString = value.AsString(); break;
    case DataType::Int: record->defaultInt = value.AsInt(); break;
    case DataType::Float: record->defaultFloat = value.AsFloat(); break;
    case DataType::Boolean: record->defaultBoolean = value.AsBool(); break;
    case DataType::Json: record->jsonTextAsset = row["asset"].AsString(); break;
  }
  return record;
}

}  // namespace game
