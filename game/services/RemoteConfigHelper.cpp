/*
 * Answers typed reads in a fixed order: the service's value through UsableFetched, then the key's
 * record, whose getters try the saved copy before the designer default. Nothing is cached, and
 * FetchStatus is looked at on each call, so the same read can change its answer once a fetch has
 * been activated. The string and enum overloads meet in the same lookup, because an enumerator's
 * name is its key text.
 */
#include "game/services/RemoteConfigHelper.h"

#include <optional>

#include "game/services/RemoteConfigController.h"
#include "game/services/RemoteValueRules.h"

namespace game {
namespace {

bool Fetched(const std::string& key) {
  // RemoteHasValue is also true after a failed fetch when a default is installed. Requiring
  // Fetched here stops that default from hiding the saved copy of an earlier run.
  return SharedRemoteConfigController::FetchStatus == ConfigFetchStatus::Fetched &&
         RemoteConfigController::RemoteHasValue(key);
}

// The fetched value of `key` when there is one that the game can use as the key's type.
std::optional<RemoteConfigController::Value> UsableFetched(const std::string& key) {
  if (!Fetched(key)) return std::nullopt;
  // RawValue is needed because GetValue would replace a refused value with the designer default,
  // and the saved copy would never be tried.
  RemoteConfigController::Value value = RemoteConfigController::RawValue(key);
  if (!RemoteValueRules::Usable(key, value.StringValue())) return std::nullopt;
  return value;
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
  if (const auto v = UsableFetched(key)) return v->StringValue();
  const auto r = Record(key);
  // The `true` asks the record for its saved copy first. With no record there is nothing left to
  // try, so the answer is empty.
  return r ? r->GetDefaultString(true) : std::string();
}

std::string RemoteConfigHelper::GetValueString(RemoteConfigKey key, bool log) {
  if (const auto v = UsableFetched(KeyName(key))) return v->StringValue();
  const auto r = Record(key, log);
  return r ? r->GetDefaultString(true) : std::string();
}

bool RemoteConfigHelper::GetValueBoolean(const std::string& key) {
  if (const auto v = UsableFetched(key)) return v->BooleanValue();
  const auto r = Record(key);
  return r && r->GetDefaultBoolean(true);
}

bool RemoteConfigHelper::GetValueBoolean(RemoteConfigKey key) {
  if (const auto v = UsableFetched(KeyName(key))) return v->BooleanValue();
  const auto r = Record(key, true);
  return r && r->GetDefaultBoolean(true);
}

std::int64_t RemoteConfigHelper::GetValueInt(const std::string& key) {
  if (const auto v = UsableFetched(key)) return v->LongValue();
  const auto r = Record(key);
  return r ? r->GetDefaultInt(true) : 0;
}

std::int64_t RemoteConfigHelper::GetValueInt(RemoteConfigKey key) {
  if (const auto v = UsableFetched(KeyName(key))) return v->LongValue();
  const auto r = Record(key, true);
  return r ? r->GetDefaultInt(true) : 0;
}

double RemoteConfigHelper::GetValueDouble(const std::string& key) {
  if (const auto v = UsableFetched(key)) return v->DoubleValue();
  const auto r = Record(key);
  // Defaults and saved copies are floats, so a default of 0.1 answers about 0.100000001, while a
  // fetched value keeps the precision of a double.
  return r ? static_cast<double>(r->GetDefaultFloat(true)) : 0.0;
}

double RemoteConfigHelper::GetValueDouble(RemoteConfigKey key) {
  if (const auto v = UsableFetched(KeyName(key))) return v->DoubleValue();
  const auto r = Record(key, true);
  return r ? static_cast<double>(r->GetDefaultFloat(true)) : 0.0;
}

// This is also true for a value that the rules refuse, so the typed getters may still answer with
// a fallback. HasUsableValue is the stricter test.
bool RemoteConfigHelper::HasKey(const std::string& key) { return Fetched(key); }

bool RemoteConfigHelper::HasUsableValue(const std::string& key) { return UsableFetched(key).has_value(); }

}  // namespace game
