#pragma once
// The designer defaults of remote configuration and the by-level tables, and the statics every reader
// checks (FetchStatus, the one-shot OnInitialized). The default records come from the designers' table
// "Data/remote_config" (assets/Data/remote_config.json): "defaultConfigs" (by remote key),
// "defaultConfigs2" (by text key) and "defaultRemoteDatabase" (further defaults by key, and the key lists of
// the integer and text by-level tables). A lookup takes the first matching record of the merged list: the
// scene's records, then the database's records whose key the scene does not have, then the text-key records
// (a Json record without its asset is left out). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/BaseAction.h"
#include "game/services/ByLevelTables.h"
#include "game/services/RemoteConfigDefault.h"
#include "game/services/RemoteDatabase.h"

namespace game {

class DefaultRemoteDatabase : public DataAsset {
 public:
  std::vector<std::shared_ptr<RemoteConfigDefaultByKey>> defaultConfigs;
  std::vector<RemoteConfigKey> listIntCollectionKeys;
  std::vector<RemoteConfigKey> listStringCollectionKeys;
  std::shared_ptr<DataAsset> Clone() const override { return std::make_shared<DefaultRemoteDatabase>(*this); }
  void Overwrite(const nlohmann::ordered_json&) override {}
};

class RemoteConfigDefaults {
 public:
  std::vector<std::shared_ptr<RemoteConfigDefaultByKey>> defaultConfigs;
  std::vector<std::shared_ptr<RemoteConfigDefaultByString>> defaultConfigs2;
  std::shared_ptr<DefaultRemoteDatabase> defaultRemoteDatabase;

  // Built on the first call, then fixed.
  const std::vector<std::shared_ptr<BaseRemoteConfigDefault>>& AllDefaultConfigs();
  // "not found remote config <key>" (an error) when none and `log`.
  std::shared_ptr<BaseRemoteConfigDefault> GetDefault(RemoteConfigKey key, bool log = true);
  std::shared_ptr<BaseRemoteConfigDefault> GetDefault(const std::string& key, bool log = true);

  // Reads the designers' table; empty lists (with an error line) when it is missing or broken.
  static RemoteConfigDefaults Load(std::string_view resource = "Data/remote_config");

 private:
  bool built_ = false;
  std::vector<std::shared_ptr<BaseRemoteConfigDefault>> all_;
};

class SharedRemoteConfigController : public eng::Component {
 public:
  static ConfigFetchStatus FetchStatus;
  // Fired with true at the first successful fetch (after activation), then destroyed.
  static BooleanAction& OnInitialized();

  // Fired with true at the end of the first fetch completion, successful or not.
  BooleanAction Ready;
  RemoteConfigDefaults defaults;
  std::vector<IntByLevelCollectionRemote> listIntCollection;
  std::vector<StringByLevelCollectionRemote> listStringCollection;

  // The live component's defaults, or (no component yet) the designers' table read once.
  static RemoteConfigDefaults& Defaults();
  static SharedRemoteConfigController* Current();

  virtual void ResolveDataByLevel(const std::vector<RemoteConfigKey>& intKeys,
                                  const std::vector<RemoteConfigKey>& stringKeys);
  std::int32_t GetValueByLevel(RemoteConfigKey collectionKey, std::int32_t level, std::int32_t defaultValue) const;
  std::string GetValueByLevel(RemoteConfigKey collectionKey, std::int32_t level, const std::string& defaultValue) const;
  // For the player's level as stored under "user_property_level".
  std::int32_t GetValueByLevel(RemoteConfigKey collectionKey, std::int32_t defaultValue) const;
  std::string GetValueByLevel(RemoteConfigKey collectionKey, const std::string& defaultValue) const;
  const IntByLevelCollectionRemote* GetIntCollectionByKey(RemoteConfigKey key) const;
  const StringByLevelCollectionRemote* GetStringCollectionByKey(RemoteConfigKey key) const;

  static void ResetStatics();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
