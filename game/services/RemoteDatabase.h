#pragma once
// Remote databases: a data asset of the project whose fields a JSON text in one remote key may overwrite as
// a whole. The kernel registers each with its local asset, loads it at start and again after the first
// successful fetch, and serves the overwritten copy while there is one. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "game/services/PlayerPrefInt.h"
#include "game/services/RemoteConfigKey.h"

namespace game {

// A designers' data asset that can be copied and overwritten from JSON (members absent keep their values).
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  virtual std::shared_ptr<DataAsset> Clone() const = 0;
  virtual void Overwrite(const nlohmann::ordered_json& json) = 0;
};

class BaseRemoteDatabaseScript : public eng::Component {
 public:
  virtual std::type_index GetDatabaseType() const = 0;
  // The overwritten copy, or null.
  virtual std::shared_ptr<DataAsset> GetDatabase() const = 0;
  virtual void Clear() = 0;
  virtual void LoadRemote() = 0;
  virtual void Register(const std::shared_ptr<DataAsset>& origin) = 0;
};

template <class T>
class BaseRemoteDatabase : public BaseRemoteDatabaseScript {
 public:
  std::shared_ptr<T> RemoteDatabase;
  RemoteConfigDatabaseKey remoteKey = RemoteConfigDatabaseKey::game_setting;

  std::type_index GetDatabaseType() const override { return typeid(T); }
  std::shared_ptr<DataAsset> GetDatabase() const override { return RemoteDatabase; }
  void Clear() override { Stored().Clear(); }
  void Register(const std::shared_ptr<DataAsset>& origin) override {
    if (origin && typeid(*origin) == typeid(T)) originDatabase_ = std::static_pointer_cast<T>(origin);
  }
  void LoadRemote() override;
  void ResolveDatabase();

 private:
  PlayerPrefString& Stored() {
    if (!stored_) stored_.emplace(eng::EnumNames<RemoteConfigDatabaseKey>::Name(remoteKey), "");
    return *stored_;
  }
  std::optional<PlayerPrefString> stored_;
  std::shared_ptr<T> originDatabase_;
};

// The part of LoadRemote that needs the remote configuration (kept out of this header).
struct RemoteDatabaseSource {
  static bool RemoteReady();
  static bool HasValue(const std::string& key);
  static std::string Text(const std::string& key);
};

template <class T>
void BaseRemoteDatabase<T>::LoadRemote() {
  const std::string key = eng::EnumNames<RemoteConfigDatabaseKey>::Name(remoteKey);
  if (!RemoteDatabaseSource::RemoteReady()) {
    if (Stored().Exist())
      ResolveDatabase();
    else
      RemoteDatabase = nullptr;
    return;
  }
  if (RemoteDatabaseSource::HasValue(key)) {
    const std::string text = RemoteDatabaseSource::Text(key);
    if (text != Stored().Value()) {
      Stored().SetValue(text);
      ResolveDatabase();
    }
    if (!RemoteDatabase) ResolveDatabase();
  } else {
    Clear();
    RemoteDatabase = nullptr;
  }
}

template <class T>
void BaseRemoteDatabase<T>::ResolveDatabase() {
  if (!Stored().Exist()) {
    RemoteDatabase = nullptr;
    return;
  }
  if (!originDatabase_) return;
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(Stored().Value(), nullptr, false);
  auto copy = std::static_pointer_cast<T>(originDatabase_->Clone());
  RemoteDatabase = copy;
  if (!json.is_discarded() && json.is_object()) copy->Overwrite(json);
}

}  // namespace game
