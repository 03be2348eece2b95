/*
 * Compares the pool, audio and item tables with the enums they should cover and with the
 * templates, clips and sprites they name. The checkers append readable lines to one shared problem
 * list and carry on after a finding, so a single pass reports everything they find. Run loads the
 * tables itself, while Check takes pool and audio tables from the caller; both log the lines as
 * warnings and return them.
 */
#include "game/foundation/FoundationDataCheck.h"

#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/TypeItem.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "DataCheck";

template <class E>
std::string NameOf(E value) {
  return eng::EnumNames<E>::Name(value);
}

// Templates must be registered before this runs, or their rows are reported as naming unknown
// ones.
void CheckPools(const std::vector<InputObj>& pools, std::vector<std::string>& problems) {
  std::map<PoolItem, int> rows;
  for (const InputObj& row : pools) {
    // Testing for exactly 2 reports a duplicated kind once, even when it has three or more rows.
    // The same map later shows which kinds have any row.
    if (++rows[row.type] == 2) problems.push_back("pool table: more than one row for " + NameOf(row.type));
    if (row.templateObj.empty()) {
      problems.push_back("pool table: " + NameOf(row.type) + " has no template");
    } else if (!eng::Templates::Has(row.templateObj)) {
      problems.push_back("pool table: " + NameOf(row.type) + " names template \"" + row.templateObj +
                         "\", which is not registered");
    }
    if (row.firstInstant < 0)
      problems.push_back("pool table: " + NameOf(row.type) + " has a negative first-instance count");
  }
  // Walks the enum rather than the table, since a missing row can be noticed only from that side.
  // The kind none is exempt and needs no row.
  for (const auto& [type, name] : eng::EnumNames<PoolItem>::Table()) {
    if (type != PoolItem::none && !rows.count(type))
      problems.push_back("pool table: no row for " + std::string(name));
  }
}

// Follows the same pattern as CheckPools, but here every enumerator needs a row, without
// exception.
void CheckAudio(const AudioTableobj& audio, std::vector<std::string>& problems) {
  std::map<TypeAudio, int> rows;
  for (const InputAudio& row : audio.listInputAudio) {
    if (++rows[row.type] == 2) problems.push_back("audio table: more than one row for " + NameOf(row.type));
    if (row.audioClip.empty()) {
      problems.push_back("audio table: " + NameOf(row.type) + " has no clip");
    } else if (!eng::Resources::Exists("Audio/" + row.audioClip)) {
      problems.push_back("audio table: " + NameOf(row.type) + " names clip \"" + row.audioClip +
                         "\", which is missing from Audio/");
    }
    // Looping is demanded of music tracks alone; other sounds may have either setting.
    if (MainAudio::IsBGMusic(row.type) && !row.loop)
      problems.push_back("audio table: music track " + NameOf(row.type) + " does not loop");
  }
  for (const auto& [type, name] : eng::EnumNames<TypeAudio>::Table()) {
    if (!rows.count(type)) problems.push_back("audio table: no row for " + std::string(name));
  }
}

// Sprite names the art table provides, plus images that exist by path.
bool SpriteProvided(const std::string& name, const std::set<std::string>& table) {
  // The table is asked first, so the two resource lookups happen just for names it does not list.
  return table.count(name) || eng::Resources::Exists(name) || eng::Resources::Exists("Sprites/" + name);
}

}  // namespace

void FoundationDataCheck::CheckItems(const std::vector<ItemsData>& items, std::vector<std::string>& problems) {
  std::set<std::string> sprites;
  // If the art table is missing or does not parse, the set stays empty and no problem is added for
  // that; sprite names are then judged by the resource paths alone.
  if (auto text = eng::Resources::LoadText("Sprites/sprites")) {
    auto parsed = eng::Json::Parse(*text);
    if (parsed.ok)
      for (const auto& [name, v] : parsed.value["sprites"].Members()) sprites.insert(name);
  }
  if (items.size() < 2) problems.push_back("item table: rows 0 and 1 (the fallbacks) are missing");
  for (const ItemsData& row : items) {
    // A row without a sprite name is accepted.
    if (!row.sprite.empty() && !SpriteProvided(row.sprite, sprites))
      problems.push_back("item table: " + TypeItemName(row.type) + " names sprite \"" + row.sprite + "\", which is not drawn");
  }
}

// Leaves the item table out, so callers that need it checked use CheckItems or Run.
std::vector<std::string> FoundationDataCheck::Check(const std::vector<InputObj>& pools, const AudioTableobj& audio) {
  std::vector<std::string> problems;
  CheckPools(pools, problems);
  CheckAudio(audio, problems);
  for (const std::string& problem : problems) eng::Log::Warning(MODULE, problem);
  return problems;
}

std::vector<std::string> FoundationDataCheck::Run() {
  std::optional<std::vector<InputObj>> pools = PoolObj::LoadTable();
  std::optional<AudioTableobj> audio = AudioTableobj::Load();
  std::optional<std::vector<ItemsData>> items = SpriteManager::LoadTable();
  // Each table is checked on its own: one that cannot be read does not hide the others' problems.
  std::vector<std::string> problems;
  // An unreadable table adds one line here and is skipped below, which also keeps the empty
  // optionals from being dereferenced.
  if (!pools) problems.push_back("pool table: cannot be read");
  if (!audio) problems.push_back("audio table: cannot be read");
  if (!items) problems.push_back("item table: cannot be read");
  if (pools) CheckPools(*pools, problems);
  if (audio) CheckAudio(*audio, problems);
  if (items) CheckItems(*items, problems);
  // Logging waits until all the checks are done, so the log has the same lines in the same order
  // as the returned list.
  for (const std::string& problem : problems) eng::Log::Warning(MODULE, problem);
  return problems;
}

}  // namespace game
