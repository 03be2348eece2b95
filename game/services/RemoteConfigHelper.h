#pragma once
// Typed remote values with a fixed fallback: the service's value once a fetch has succeeded and the key has
// one that the game can use as the key's type (RemoteValueRules); otherwise the key's saved copy
// ("remote_value_" + key) from an earlier run, when usable; otherwise the designer default. A key without a default record answers empty text, false or 0 (after an error line, unless told
// not to log). Main thread only.
#include <cstdint>
#include <string>

#include "game/services/RemoteConfigKey.h"

namespace game {

class RemoteConfigHelper {
 public:
  static std::string GetValueString(const std::string& key);
  static std::string GetValueString(RemoteConfigKey key, bool log = true);
  static bool GetValueBoolean(const std::string& key);
  static bool GetValueBoolean(RemoteConfigKey key);
  static std::int64_t GetValueInt(const std::string& key);
  static std::int64_t GetValueInt(RemoteConfigKey key);
  static double GetValueDouble(const std::string& key);
  static double GetValueDouble(RemoteConfigKey key);
  static bool HasKey(const std::string& key);
  // HasKey, and the value is one the game can use (a refused value is logged once).
  static bool HasUsableValue(const std::string& key);
};

}  // namespace game
