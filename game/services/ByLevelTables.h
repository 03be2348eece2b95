#pragma once
// By-level tables: a remote key whose value is {"data":[{"key":<lowest level>,"value":<value>},...]} in
// ascending order of "key". A lookup answers the value of the last threshold the level has reached, or the
// caller's default below the first threshold, without a table, or before the table was loaded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/RemoteConfigKey.h"

namespace game {

struct KeyConditionBase {
  std::int32_t key = 0;
};
struct IntKeyCondition : KeyConditionBase {
  std::int32_t value = 0;
};
struct StringByCondition : KeyConditionBase {
  std::string value;
};

template <class Entry>
class ByLevelCollectionRemote {
 public:
  explicit ByLevelCollectionRemote(RemoteConfigKey k) : key(k) {}
  RemoteConfigKey key;
  // None until loaded from a non-empty remote text.
  std::optional<std::vector<Entry>> data;

  // Reads the key's text (remote value, else saved copy or default; empty: no data). False with `error` set
  // when the text is not a table.
  bool Load(std::string& error);

  template <class V>
  V Lookup(std::int32_t level, V defaultValue) const {
    if (!data) return defaultValue;
    V result = defaultValue;
    for (const Entry& e : *data) {
      if (level < e.key) break;
      result = e.value;
    }
    return result;
  }
};

using IntByLevelCollectionRemote = ByLevelCollectionRemote<IntKeyCondition>;
using StringByLevelCollectionRemote = ByLevelCollectionRemote<StringByCondition>;

}  // namespace game
