/*
 * Loads a level table from remote JSON, with a Read overload chosen by the entry type. Rows keep
 * the order of the text and aren't sorted, while Lookup stops at the first key above the level.
 * The text must therefore be ascending: with keys 1 and 5, level 4 gets the value of key 1.
 */
#include "game/services/ByLevelTables.h"

#include "engine/core/Json.h"
#include "game/services/RemoteConfigHelper.h"

namespace game {
namespace {

void Read(const eng::JsonValue& row, IntKeyCondition& e) {
  e.key = row["key"].AsInt();
  e.value = row["value"].AsInt();
}
void Read(const eng::JsonValue& row, StringByCondition& e) {
  e.key = row["key"].AsInt();
  e.value = row["value"].AsString();
}

}  // namespace

template <class Entry>
bool ByLevelCollectionRemote<Entry>::Load(std::string& error) {
  const std::string text = RemoteConfigHelper::GetValueString(key, false);
  // Counts as success and leaves `data` as it was, so a table never loaded goes on answering
  // defaults.
  if (text.empty()) return true;
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  if (!parsed.ok || !parsed.value.IsObject() || !parsed.value["data"].IsArray()) {
    error = "the by-level table " + eng::EnumNames<RemoteConfigKey>::Name(key) + " is not {\"data\":[...]}";
    return false;
  }
  std::vector<Entry> rows;
  for (const eng::JsonValue& row : parsed.value["data"].Items()) {
    Entry e;
    Read(row, e);
    rows.push_back(std::move(e));
  }
  data = std::move(rows);
  return true;
}

// Load's body is visible only here, so a new entry type needs its own Read overload and a line
// like these.
template class ByLevelCollectionRemote<IntKeyCondition>;
template class ByLevelCollectionRemote<StringByCondition>;

}  // namespace game
