#include "game/services/PlayerPrefRemote.h"

#include <cmath>

#include "engine/core/KeyValueStore.h"
#include "game/services/BrennSerializationExtensions.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteConfigHelper.h"

namespace game {
namespace {

// A failed fetch would answer the defaults; only a successful one may change a stored remote value.
bool Refreshable(const std::string& key) {
  return SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched &&
         RemoteConfigController::RemoteHasValue(key);
}

}  // namespace

template <>
struct MirrorTraits<std::int32_t> {
  static std::int32_t Load(const std::string& k, std::int32_t d) { return eng::Prefs::GetInt(k, d); }
  static void Store(const std::string& k, std::int32_t v) { eng::Prefs::SetInt(k, v); }
  static std::int32_t Remote(const std::string& k) { return static_cast<std::int32_t>(RemoteConfigHelper::GetValueInt(k)); }
  static bool Differs(std::int32_t a, std::int32_t b) { return a != b; }
};
template <>
struct MirrorTraits<bool> {
  static bool Load(const std::string& k, bool d) { return eng::Prefs::GetInt(k, d ? 1 : 0) != 0; }
  static void Store(const std::string& k, bool v) { eng::Prefs::SetInt(k, v ? 1 : 0); }
  static bool Remote(const std::string& k) { return RemoteConfigHelper::GetValueBoolean(k); }
  static bool Differs(bool a, bool b) { return a != b; }
};
template <>
struct MirrorTraits<float> {
  static float Load(const std::string& k, float d) { return eng::Prefs::GetFloat(k, d); }
  static void Store(const std::string& k, float v) { eng::Prefs::SetFloat(k, v); }
  static float Remote(const std::string& k) { return static_cast<float>(RemoteConfigHelper::GetValueDouble(k)); }
  static bool Differs(float a, float b) { return std::fabs(a - b) > 0.001f; }
};
template <>
struct MirrorTraits<std::string> {
  static std::string Load(const std::string& k, const std::string& d) { return eng::Prefs::GetString(k, d); }
  static void Store(const std::string& k, const std::string& v) { eng::Prefs::SetString(k, v); }
  static std::string Remote(const std::string& k) { return RemoteConfigHelper::GetValueString(k); }
  static bool Differs(const std::string& a, const std::string& b) { return a != b; }
};

template <class T>
T PlayerPrefRemoteValue<T>::Value() {
  if (Refreshable(key)) {
    const T remote = MirrorTraits<T>::Remote(key);
    if (MirrorTraits<T>::Differs(remote, SavedData())) SetSavedData(remote);
  }
  return SavedData();
}

template class PlayerPrefRemoteValue<std::int32_t>;
template class PlayerPrefRemoteValue<bool>;
template class PlayerPrefRemoteValue<float>;
template class PlayerPrefRemoteValue<std::string>;

std::string PlayerPrefRemoteString::DefaultValueWhenEmpty() {
  const std::string v = Value();
  return v.empty() ? value : v;
}

std::vector<std::int32_t> PlayerPrefArrayInt::SavedData() const {
  const std::string text = eng::Prefs::GetString(key, BrennSerializationExtensions::ToString(defaultValue));
  return BrennSerializationExtensions::ListIntFromString(text).value_or(defaultValue);
}

std::vector<std::int32_t> PlayerPrefArrayInt::Value() {
  if (Refreshable(key)) {
    const std::string remote = RemoteConfigHelper::GetValueString(key);
    if (remote != eng::Prefs::GetString(key, BrennSerializationExtensions::ToString(defaultValue)))
      eng::Prefs::SetString(key, remote);
  }
  return SavedData();
}

PlayerPrefRemoteArrayInt::PlayerPrefRemoteArrayInt(RemoteConfigKey k, std::vector<std::int32_t> v)
    : PlayerPrefArrayInt(eng::EnumNames<RemoteConfigKey>::Name(k), std::move(v)) {}
std::vector<std::int32_t> PlayerPrefRemoteArrayInt::Value() { return PlayerPrefArrayInt::Value(); }

}  // namespace game
