/*
 * Loads the default records, merges them into one searchable list, and answers by-level lookups
 * from tables built out of key lists. Load fills the three record sources, AllDefaultConfigs
 * merges them on first use, and both GetDefault overloads scan the result. ResolveDataByLevel must
 * run before GetValueByLevel can return anything but the caller's default. The live component
 * registers itself in g_current; while there is none, Defaults falls back to a copy shared by the
 * process.
 */
#include "game/services/SharedRemoteConfigController.h"

#include <algorithm>

#include "engine/core/KeyValueStore.h"
#include "game/foundation/DataTable.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/RemoteValueRules.h"
#include "game/services/UIDebugLog.h"

namespace game {
namespace {

// Not owned: Awake sets it and OnDestroy clears it, so it must not be kept by callers past the
// component's life.
SharedRemoteConfigController* g_current = nullptr;

// Held through a pointer so that ResetStatics can swap in a fresh action with no listeners. A
// reference taken from OnInitialized before that swap dangles after it.
std::unique_ptr<BooleanAction>& Initialized() {
  static std::unique_ptr<BooleanAction> action = std::make_unique<BooleanAction>();
  return action;
}

// Read from the table once and then kept; ResetStatics does not reload it.
RemoteConfigDefaults& Fallback() {
  static RemoteConfigDefaults fallback = RemoteConfigDefaults::Load();
  return fallback;
}

// A name that does not parse is logged and skipped, so a bad entry costs only its own table. Order
// and duplicates are kept.
std::vector<RemoteConfigKey> Keys(const eng::JsonValue& list) {
  std::vector<RemoteConfigKey> keys;
  for (const std::string& name : list.StringArray())
    if (auto key = eng::EnumNames<RemoteConfigKey>::Parse(name))
      keys.push_back(*key);
    else
      UIDebugLog::LogError("not found remote config " + name, LogType::Service);
  return keys;
}

// FromJson chooses the concrete record type. A row that yields null or a type other than Record
// fails the cast and is left out without a log line.
template <class Record>
void ReadRecords(const eng::JsonValue& rows, bool byEnum, std::vector<std::shared_ptr<Record>>& out) {
  for (const eng::JsonValue& row : rows.Items())
    if (auto record = std::dynamic_pointer_cast<Record>(BaseRemoteConfigDefault::FromJson(row, byEnum)))
      out.push_back(record);
}

}  // namespace

ConfigFetchStatus SharedRemoteConfigController::FetchStatus = ConfigFetchStatus::NotStarted;

// The flag is set before merging, so even an empty result is not rebuilt. Records added to the
// source lists after the first call are not seen, but the list shares its records with the
// sources, so a change inside a record is.
const std::vector<std::shared_ptr<BaseRemoteConfigDefault>>& RemoteConfigDefaults::AllDefaultConfigs() {
  if (built_) return all_;
  built_ = true;
  for (const auto& r : defaultConfigs) all_.push_back(r);
  if (defaultRemoteDatabase)
    for (const auto& r : defaultRemoteDatabase->defaultConfigs) {
      // Only the scene's records are checked. With scene {A} and database {A, B} the merge gives
      // A, B, and the A is the scene's. Two database records with one key both go in, and lookups
      // find the first.
      const bool inScene = std::any_of(defaultConfigs.begin(), defaultConfigs.end(),
                                       [&](const auto& own) { return own->key == r->key; });
      if (!inScene) all_.push_back(r);
    }
  for (const auto& r : defaultConfigs2)
    if (r->dataType != DataType::Json || !r->jsonTextAsset.empty()) all_.push_back(r);
  return all_;
}

// The enum key is turned into its name and compared as text, so a text-key record whose GetKey
// gives the same name can answer as well, after the keyed records.
std::shared_ptr<BaseRemoteConfigDefault> RemoteConfigDefaults::GetDefault(RemoteConfigKey key, bool log) {
  const std::string name = eng::EnumNames<RemoteConfigKey>::Name(key);
  for (const auto& r : AllDefaultConfigs())
    if (r->GetKey() == name) return r;
  if (log) UIDebugLog::LogError("not found remote config " + name, LogType::Service);
  return nullptr;
}

std::shared_ptr<BaseRemoteConfigDefault> RemoteConfigDefaults::GetDefault(const std::string& key, bool log) {
  for (const auto& r : AllDefaultConfigs())
    if (r->GetKey() == key) return r;
  // The second pass reaches the Json records without an asset that the merge left out. They can be
  // found by text key only; the enum overload does not look here.
  for (const auto& r : defaultConfigs2)
    if (r->key == key) return r;
  if (log) UIDebugLog::LogError("not found remote config " + key, LogType::Service);
  return nullptr;
}

RemoteConfigDefaults RemoteConfigDefaults::Load(std::string_view resource) {
  RemoteConfigDefaults out;
  const std::optional<eng::JsonValue> table = DataTable::Load("RemoteConfig", "remote defaults", resource);
  // With no table the lists are empty and defaultRemoteDatabase stays null, as it also does when
  // its entry is not an object. AllDefaultConfigs checks for that null.
  if (!table) return out;
  ReadRecords((*table)["defaultConfigs"], true, out.defaultConfigs);
  ReadRecords((*table)["defaultConfigs2"], false, out.defaultConfigs2);
  const eng::JsonValue db = (*table)["defaultRemoteDatabase"];
  if (db.IsObject()) {
    out.defaultRemoteDatabase = std::make_shared<DefaultRemoteDatabase>();
    ReadRecords(db["defaultConfigs"], true, out.defaultRemoteDatabase->defaultConfigs);
    out.defaultRemoteDatabase->listIntCollectionKeys = Keys(db["listIntCollectionKeys"]);
    out.defaultRemoteDatabase->listStringCollectionKeys = Keys(db["listStringCollectionKeys"]);
  }
  return out;
}

BooleanAction& SharedRemoteConfigController::OnInitialized() { return *Initialized(); }

// The answer changes when a component appears or goes away, so fetch the reference anew instead of
// storing it.
RemoteConfigDefaults& SharedRemoteConfigController::Defaults() {
  return g_current ? g_current->defaults : Fallback();
}

SharedRemoteConfigController* SharedRemoteConfigController::Current() { return g_current; }

// Assigning a freshly loaded object also resets its merged list, so the next lookup merges the new
// records. Registration comes last, once the defaults are in place.
void SharedRemoteConfigController::Awake() {
  defaults = RemoteConfigDefaults::Load();
  g_current = this;
}

void SharedRemoteConfigController::OnDestroy() {
  // If a newer component has already registered, destroying the older one must leave that
  // registration alone.
  if (g_current == this) g_current = nullptr;
}

// Both lists are rebuilt from scratch, so pointers returned earlier by the two collection getters
// are invalid after this call.
void SharedRemoteConfigController::ResolveDataByLevel(const std::vector<RemoteConfigKey>& intKeys,
                                                      const std::vector<RemoteConfigKey>& stringKeys) {
  auto build = [](const std::vector<RemoteConfigKey>& keys, auto& list) {
    list.clear();
    for (RemoteConfigKey key : keys) {
      list.emplace_back(key);
      std::string error;
      // A table that fails to load stays in the list and is still found by its key; its Lookup
      // then decides the answer. The error goes to the debug log in either case, and to crash
      // reporting when a FireBaseController can be resolved.
      if (!list.back().Load(error)) {
        if (FireBaseController* fb = Kernel::Resolve<FireBaseController>()) fb->LogCrashException(error);
        UIDebugLog::LogError(error, LogType::Service);
      }
    }
  };
  build(intKeys, listIntCollection);
  build(stringKeys, listStringCollection);
}

// Returns a pointer into the list, or null for a key that was not resolved. For a key resolved
// twice, the first table answers.
const IntByLevelCollectionRemote* SharedRemoteConfigController::GetIntCollectionByKey(RemoteConfigKey key) const {
  for (const auto& t : listIntCollection)
    if (t.key == key) return &t;
  return nullptr;
}

const StringByLevelCollectionRemote* SharedRemoteConfigController::GetStringCollectionByKey(RemoteConfigKey key) const {
  for (const auto& t : listStringCollection)
    if (t.key == key) return &t;
  return nullptr;
}

std::int32_t SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey collectionKey, std::int32_t level,
                                                           std::int32_t defaultValue) const {
  const IntByLevelCollectionRemote* table = GetIntCollectionByKey(collectionKey);
  return table ? table->Lookup(level, defaultValue) : defaultValue;
}

std::string SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey collectionKey, std::int32_t level,
                                                          const std::string& defaultValue) const {
  const StringByLevelCollectionRemote* table = GetStringCollectionByKey(collectionKey);
  return table ? table->Lookup(level, defaultValue) : defaultValue;
}

// Here the second argument is the default, not a level: GetValueByLevel(key, 5) looks up the
// player's stored level and falls back to 5. The level is read on each call, so a change of level
// needs no new ResolveDataByLevel.
std::int32_t SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey collectionKey,
                                                           std::int32_t defaultValue) const {
  return GetValueByLevel(collectionKey, FireBaseController::UserPropertyLevel(), defaultValue);
}

std::string SharedRemoteConfigController::GetValueByLevel(RemoteConfigKey collectionKey,
                                                          const std::string& defaultValue) const {
  return GetValueByLevel(collectionKey, FireBaseController::UserPropertyLevel(), defaultValue);
}

// g_current is left to the component's own OnDestroy.
void SharedRemoteConfigController::ResetStatics() {
  FetchStatus = ConfigFetchStatus::NotStarted;
  Initialized() = std::make_unique<BooleanAction>();
  RemoteValueRules::ResetReports();
}

}  // namespace game
