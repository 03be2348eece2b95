#include "game/services/RemoteConfigHelper.h"

#include "game/services/RemoteConfigController.h"

namespace game {
namespace {

bool Fetched(const std::string& key) {
  return SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched &&
         RemoteConfigController::RemoteHasValue(key);
}

std::shared_ptr<BaseRemoteConfigDefault> Record(const std::string& key, bool log = true) {
  return SharedRemoteConfigController::Defaults().GetDefault(key, log);
}

std::shared_ptr<BaseRemoteConfigDefault> Record(RemoteConfigKey key, bool log) {
  return SharedRemoteConfigController::Defaults().GetDefault(key, log);
}

std::string KeyName(RemoteConfigKey key) { return eng::EnumNames<RemoteConfigKey>::Name(key); }

}  // namespace

std::string RemoteConfigHelper::GetValueString(const std::string& key) {
  if (Fetched(key)) return RemoteConfigController::GetValue(key).StringValue();
  const auto r = Record(key);
  return r ? r->GetDefaultString(true) : std::string();
}

std::string RemoteConfigHelper::GetValueString(RemoteConfigKey key, bool log) {
  if (Fetched(KeyName(key))) return RemoteConfigController::GetValue(KeyName(key)).StringValue();
  const auto r = Record(key, log);
  return r ? r->GetDefaultString(true) : std::string();
}

bool RemoteConfigHelper::GetValueBoolean(const std::string& key) {
  if (Fetched(key)) return RemoteConfigController::GetValue(key).BooleanValue();
  const auto r = Record(key);
  return r && r->GetDefaultBoolean(true);
}

bool RemoteConfigHelper::GetValueBoolean(RemoteConfigKey key) {
  if (Fetched(KeyName(key))) return RemoteConfigController::GetValue(KeyName(key)).BooleanValue();
  const auto r = Record(key, true);
  return r && r->GetDefaultBoolean(true);
}

std::int64_t RemoteConfigHelper::GetValueInt(const std::string& key) {
  if (Fetched(key)) return RemoteConfigController::GetValue(key).LongValue();
  const auto r = Record(key);
  return r ? r->GetDefaultInt(true) : 0;
}

std::int64_t RemoteConfigHelper::GetValueInt(RemoteConfigKey key) {
  if (Fetched(KeyName(key))) return RemoteConfigController::GetValue(KeyName(key)).LongValue();
  const auto r = Record(key, true);
  return r ? r->GetDefaultInt(true) : 0;
}

double RemoteConfigHelper::GetValueDouble(const std::string& key) {
  if (Fetched(key)) return RemoteConfigController::GetValue(key).DoubleValue();
  const auto r = Record(key);
  return r ? static_cast<double>(r->GetDefaultFloat(true)) : 0.0;
}

double RemoteConfigHelper::GetValueDouble(RemoteConfigKey key) {
  if (Fetched(KeyName(key))) return RemoteConfigController::GetValue(KeyName(key)).DoubleValue();
  const auto r = Record(key, true);
  return r ? static_cast<double>(r->GetDefaultFloat(true)) : 0.0;
}

bool RemoteConfigHelper::HasKey(const std::string& key) { return Fetched(key); }

}  // namespace game
