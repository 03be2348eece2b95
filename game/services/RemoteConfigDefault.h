#pragma once
// One designer default of one remote key, and the saved copy of its last fetched value, kept in the
// key-value store under "remote_value_" + key so that the last remote value answers in offline runs.
// Integers are kept whole: a value beyond 32 bits is saved as its decimal text. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/services/RemoteConfigKey.h"

namespace game {

class BaseRemoteConfigDefault {
 public:
  virtual ~BaseRemoteConfigDefault() = default;
  DataType dataType = DataType::String;
  std::string defaultString;
  std::int32_t defaultInt = 0;
  float defaultFloat = 0;
  bool defaultBoolean = false;
  // Resource path of the text asset that is the default of a Json key ("" when none).
  std::string jsonTextAsset;

  virtual std::string GetKey() const = 0;
  std::string PlayerPrefKey() const { return "remote_value_" + GetKey(); }

  // The saved copy when `playerPrefsOr` and one exists, else the built-in default.
  std::int64_t GetDefaultInt(bool playerPrefsOr) const;
  bool GetDefaultBoolean(bool playerPrefsOr) const;
  float GetDefaultFloat(bool playerPrefsOr) const;
  std::string GetDefaultString(bool playerPrefsOr) const;
  // The Json default's text ("" when the asset is missing).
  std::string JsonText() const;
  // Saves the current remote value of the key, when a fetch has succeeded and the key has a value.
  void SavePlayerPref() const;

  // A record read from the designers' table: {"key", "type" (String|Int|Float|Boolean|Json), "value"}, with
  // "asset" for Json. Null (with an error line) when the type is unknown.
  static std::shared_ptr<BaseRemoteConfigDefault> FromJson(const eng::JsonValue& row, bool byEnum);
};

class RemoteConfigDefaultByKey : public BaseRemoteConfigDefault {
 public:
  explicit RemoteConfigDefaultByKey(RemoteConfigKey k) : key(k) {}
  RemoteConfigKey key;
  std::string GetKey() const override { return eng::EnumNames<RemoteConfigKey>::Name(key); }
};

class RemoteConfigDefaultByString : public BaseRemoteConfigDefault {
 public:
  explicit RemoteConfigDefaultByString(std::string k) : key(std::move(k)) {}
  std::string key;
  std::string GetKey() const override { return key; }
};

// Reads a saved whole number, whether it was stored as an integer or as text.
std::int64_t ReadSavedInt64(const std::string& storeKey, std::int64_t fallback);

}  // namespace game
