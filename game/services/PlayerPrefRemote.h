#pragma once
// Settings mirrored from one remote key into the key-value store under the bare key. Reading Value after a
// successful fetch stores the remote value when it differs from the stored one; before that (and after a
// failed fetch, which never overwrites a stored value) it answers what an earlier run stored, or the
// constructor default. So the last remote value survives restarts and offline starts. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "game/services/RemoteConfigKey.h"

namespace game {

// How one value type is stored, read from remote configuration and compared.
template <class T>
struct MirrorTraits;

template <class T>
class PlayerPrefRemoteValue {
 public:
  PlayerPrefRemoteValue(std::string key, T value) : key(std::move(key)), value(std::move(value)) {}
  PlayerPrefRemoteValue(RemoteConfigKey key, T value)
      : key(eng::EnumNames<RemoteConfigKey>::Name(key)), value(std::move(value)) {}
  std::string key;
  T value;
  T SavedData() const { return MirrorTraits<T>::Load(key, value); }
  void SetSavedData(const T& v) { MirrorTraits<T>::Store(key, v); }
  T Value();
};

using PlayerPrefRemoteInt = PlayerPrefRemoteValue<std::int32_t>;
using PlayerPrefRemoteBool = PlayerPrefRemoteValue<bool>;
using PlayerPrefRemoteFloat = PlayerPrefRemoteValue<float>;

class PlayerPrefRemoteString : public PlayerPrefRemoteValue<std::string> {
 public:
  using PlayerPrefRemoteValue::PlayerPrefRemoteValue;
  // Value, or the constructor default when that is empty.
  std::string DefaultValueWhenEmpty();
};

// A stored integer list ("3,-1,20"); the remote variant refreshes it from its remote key's text.
class PlayerPrefArrayInt {
 public:
  PlayerPrefArrayInt(std::string key, std::vector<std::int32_t> defaultValue)
      : key(std::move(key)), defaultValue(std::move(defaultValue)) {}
  virtual ~PlayerPrefArrayInt() = default;
  std::string key;
  std::vector<std::int32_t> defaultValue;
  // The stored list; the default when nothing (or nothing readable) is stored.
  std::vector<std::int32_t> SavedData() const;
  virtual std::vector<std::int32_t> Value();
};

class PlayerPrefRemoteArrayInt : public PlayerPrefArrayInt {
 public:
  using PlayerPrefArrayInt::PlayerPrefArrayInt;
  PlayerPrefRemoteArrayInt(RemoteConfigKey key, std::vector<std::int32_t> defaultValue);
  std::vector<std::int32_t> Value() override;
};

}  // namespace game
