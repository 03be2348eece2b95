/*
 * Reads settings that remote configuration can override, and keeps the last accepted remote value
 * in the key-value store. The scalar and text types share one Value method, with MirrorTraits
 * supplying the loading, storing, comparing and text form for each type. Integer lists are stored
 * as text and parsed on each read. Value is where the refresh happens, so SavedData alone never
 * picks up a new remote value.
 */
#include "game/services/PlayerPrefRemote.h"

#include <cmath>

#include "engine/core/KeyValueStore.h"
#include "engine/core/TextFormat.h"
#include "game/services/BrennSerializationExtensions.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"
#include "game/services/RemoteValueRules.h"

namespace game {
namespace {

// A failed fetch would answer the defaults; only a successful one may change a stored remote value, and only
// with a value the game can use.
bool Refreshable(const std::string& key) { return RemoteConfigHelper::HasUsableValue(key); }

}  // namespace

// These specializations must stand before the explicit instantiations below, which use them.
template <>
struct MirrorTraits<std::int32_t> {
  static std::int32_t Load(const std::string& k, std::int32_t d) { return eng::Prefs::GetInt(k, d); }
  static void Store(const std::string& k, std::int32_t v) { eng::Prefs::SetInt(k, v); }
  static std::int32_t Remote(const std::string& k) { return static_cast<std::int32_t>(RemoteConfigHelper::GetValueInt(k)); }
  static bool Differs(std::int32_t a, std::int32_t b) { return a != b; }
  static std::string Text(std::int32_t v) { return std::to_string(v); }
};
template <>
struct MirrorTraits<bool> {
  // The flag is stored as the integer 0 or 1, and any non-zero number reads as true.
  static bool Load(const std::string& k, bool d) { return eng::Prefs::GetInt(k, d ? 1 : 0) != 0; }
  static void Store(const std::string& k, bool v) { eng::Prefs::SetInt(k, v ? 1 : 0); }
  static bool Remote(const std::string& k) { return RemoteConfigHelper::GetValueBoolean(k); }
  static bool Differs(bool a, bool b) { return a != b; }
  static std::string Text(bool v) { return v ? "true" : "false"; }
};
template <>
struct MirrorTraits<float> {
  static float Load(const std::string& k, float d) { return eng::Prefs::GetFloat(k, d); }
  static void Store(const std::string& k, float v) { eng::Prefs::SetFloat(k, v); }
  static float Remote(const std::string& k) { return static_cast<float>(RemoteConfigHelper::GetValueDouble(k)); }
  // A tolerance keeps tiny rounding differences from causing writes: 0.5 against 0.5004 counts as
  // equal, 0.5 against 0.502 does not.
  static bool Differs(float a, float b) { return std::fabs(a - b) > 0.001f; }
  static std::string Text(float v) { return eng::FloatText(v); }
};
template <>
struct MirrorTraits<std::string> {
  static std::string Load(const std::string& k, const std::string& d) { return eng::Prefs::GetString(k, d); }
  static void Store(const std::string& k, const std::string& v) { eng::Prefs::SetString(k, v); }
  static std::string Remote(const std::string& k) { return RemoteConfigHelper::GetValueString(k); }
  static bool Differs(const std::string& a, const std::string& b) { return a != b; }
  // Returns its argument by reference, so the result is valid only as long as the string passed
  // in; Value passes a local that outlives the check.
  static const std::string& Text(const std::string& v) { return v; }
};

// Refreshes the store first and then answers from it, so the result takes the same path with or
// without a fetch. With 3 stored and a usable remote 5, it stores 5 and returns 5; without a
// usable remote value it returns 3.
template <class T>
T PlayerPrefRemoteValue<T>::Value() {
  if (Refreshable(key)) {
    const T remote = MirrorTraits<T>::Remote(key);
    if (MirrorTraits<T>::Differs(remote, SavedData())) SetSavedData(remote);
  }
  // A value stored before values were checked may be one the game cannot use.
  T saved = SavedData();
  // The constructor default is returned but not written, so the unusable value stays stored until
  // a usable remote one replaces it.
  if (!RemoteValueRules::Usable(key, MirrorTraits<T>::Text(saved))) return value;
  return saved;
}

// The body of Value is in this file, so each type used elsewhere needs an instantiation here as
// well as its traits; without it the program does not link.
template class PlayerPrefRemoteValue<std::int32_t>;
template class PlayerPrefRemoteValue<bool>;
template class PlayerPrefRemoteValue<float>;
template class PlayerPrefRemoteValue<std::string>;

std::string PlayerPrefRemoteString::DefaultValueWhenEmpty() {
  const std::string v = Value();
  return v.empty() ? value : v;
}

// With nothing stored, the default is turned into text and parsed back, so both cases share one
// path. Text that does not parse gives the default list.
std::vector<std::int32_t> PlayerPrefArrayInt::SavedData() const {
  const std::string text = eng::Prefs::GetString(key, BrennSerializationExtensions::ToString(defaultValue));
  return BrennSerializationExtensions::ListIntFromString(text).value_or(defaultValue);
}

std::vector<std::int32_t> PlayerPrefArrayInt::Value() {
  if (Refreshable(key)) {
    const std::string remote = RemoteConfigHelper::GetValueString(key);
    // Compares texts, not lists, so a different spelling of the same numbers is also written.
    // Remote text equal to the default's text writes nothing when the key is missing.
    if (remote != eng::Prefs::GetString(key, BrennSerializationExtensions::ToString(defaultValue)))
      eng::Prefs::SetString(key, remote);
  }
  return SavedData();
}

PlayerPrefRemoteArrayInt::PlayerPrefRemoteArrayInt(RemoteConfigKey k, std::vector<std::int32_t> v)
    : PlayerPrefArrayInt(eng::EnumNames<RemoteConfigKey>::Name(k), std::move(v)) {}
std::vector<std::int32_t> PlayerPrefRemoteArrayInt::Value() { return PlayerPrefArrayInt::Value(); }

}  // namespace game
