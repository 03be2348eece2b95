/*
 * Turns the designers' item rows into fast lookups by code and by kind, an effect table, and
 * random picks that suit the board. The rows must be in spriteData before Start, because Setup
 * derives everything else from them: two maps holding copies, two index vectors pointing back into
 * spriteData, and the effect table that Start passes on. The Find methods report a lack of a row
 * as null, and the public getters turn that null into their fallbacks. The pickers read the grid
 * afresh on each call.
 */
#include "game/foundation/SpriteManager.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/Map.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "SpriteManager";

// The poison and add-step forms of a plain colour: the families start at 67 and 74 in plain order.
TypeItem PoisonOf(TypeItem colour) {
  // The sum works only while the plain colours count up from 0 in the same order as the family:
  // the colour with value 2 becomes 69 here and 76 in the add-step family.
  return static_cast<TypeItem>(static_cast<std::int32_t>(TypeItem::Poison_blue_1) + static_cast<std::int32_t>(colour));
}
TypeItem AddStepOf(TypeItem colour) {
  return static_cast<TypeItem>(static_cast<std::int32_t>(TypeItem::AddStep_blue_1) + static_cast<std::int32_t>(colour));
}

// A static row, so the reference handed out stays valid after the call.
const ItemsData& EmptyRow() {
  static const ItemsData empty;
  return empty;
}

// Keys from 0 up to this bound get an index slot; the table's codes and kinds are far below it. Other keys
// are looked up in the maps, so an odd key in the table never makes a huge index.
constexpr std::int32_t MAX_INDEXED_KEY = 4096;

// Stores `row` at `key` of `index`, growing it as needed.
void IndexRow(std::vector<std::int32_t>& index, std::int32_t key, std::size_t row, std::int32_t noRow) {
  // A skipped key always lies outside the index, which never exceeds 4096 slots, so the Find
  // methods go to the maps for it.
  if (key < 0 || key >= MAX_INDEXED_KEY) return;
  const auto at = static_cast<std::size_t>(key);
  // Key 5 on an empty index makes six slots, with the first five marked as having no row.
  if (at >= index.size()) index.resize(at + 1, noRow);
  index[at] = static_cast<std::int32_t>(row);
}

// The list must not be empty. The upper bound of the draw is exclusive, so the size itself is
// never an index.
TypeItem PickUniform(const std::vector<TypeItem>& list) {
  assert(!list.empty());
  return list[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(list.size())))];
}

}  // namespace

std::optional<std::vector<ItemsData>> SpriteManager::LoadTable(std::string_view resource) {
  const std::optional<eng::JsonValue> root = DataTable::Load(MODULE, "item-data table", resource);
  if (!root) return std::nullopt;
  std::vector<ItemsData> rows;
  std::vector<eng::JsonValue> items = (*root)["spriteData"].Items();
  rows.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string error;
    std::optional<ItemsData> row = ItemsData::FromJson(items[i], &error);
    if (!row) {
      eng::Log::Error(MODULE, "item-data table " + std::string(resource) + " row " + std::to_string(i) + ": " + error);
      // One unreadable row rejects the whole table, so a returned table keeps every row at its
      // original position.
      return std::nullopt;
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

void SpriteManager::Start() {
  // Setup has to come first, since it builds the effect table handed over below.
  Setup();
  if (MainObjControl* hub = MainObjControl::main) {
    if (EffectCtr* effect = hub->effect.Get()) effect->SetData(effects_.dataFix, effects_.listType);
  }
}

bool SpriteManager::Setup() {
  bool ok = true;
  data.clear();
  typeData.clear();
  rowOfId_.clear();
  rowOfType_.clear();
  // Counts the rows accepted before a repeat. If row 5 repeats an earlier one, this stays at 5 and
  // the effect loop reads rows 0 to 4 only.
  std::size_t added = 0;
  for (std::size_t i = 0; i < spriteData.size(); ++i, ++added) {
    const ItemsData& row = spriteData[i];
    // Both keys are checked before either map is touched, so the two maps hold the same rows.
    if (data.count(row.ID) || typeData.count(row.type)) {
      eng::Log::Error(MODULE, "item-data row " + std::to_string(i) + " repeats " +
                                  (data.count(row.ID) ? "ID " + std::to_string(row.ID)
                                                      : "type " + TypeItemName(row.type)) +
                                  "; the table stops there");
      ok = false;
      break;
    }
    data.emplace(row.ID, row);
    typeData.emplace(row.type, row);
    IndexRow(rowOfId_, row.ID, i, NO_ROW);
    IndexRow(rowOfType_, static_cast<std::int32_t>(row.type), i, NO_ROW);
  }

  // One entry per distinct template, led by the first row that names it; later rows play the leader's effect.
  effects_ = EffectTable{};
  // Maps a template name to the kind that leads it. Rows with effects A, B, A give two list
  // entries, and the third row's kind is mapped to the first row's kind in dataFix.
  std::map<std::string, TypeItem> leaders;
  for (std::size_t i = 0; i < added; ++i) {
    const ItemsData& row = spriteData[i];
    if (row.effect.empty()) continue;
    auto found = leaders.find(row.effect);
    if (found == leaders.end()) {
      leaders.emplace(row.effect, row.type);
      effects_.listType.push_back(EffectType{"", row.type, row.effect, row.durationEffect,
                                             static_cast<float>(row.preloadNumber)});
    } else {
      effects_.dataFix[row.type] = found->second;
    }
  }

  listBubble = {TypeItem::blue_1, TypeItem::blue_2, TypeItem::green,  TypeItem::purple_1,
                TypeItem::purple_2, TypeItem::red, TypeItem::yellow};
  return ok;
}

// The index answers for codes within its range; others go to the map. Index slots are positions in
// spriteData, so reordering or shrinking that list needs a new Setup before the next lookup.
const ItemsData* SpriteManager::FindId(std::int32_t ID) const {
  if (ID < 0 || static_cast<std::size_t>(ID) >= rowOfId_.size()) {
    const auto it = data.find(ID);
    return it != data.end() ? &it->second : nullptr;
  }
  const std::int32_t at = rowOfId_[static_cast<std::size_t>(ID)];
  return at == NO_ROW ? nullptr : &spriteData[static_cast<std::size_t>(at)];
}

const ItemsData* SpriteManager::FindType(TypeItem type) const {
  const auto key = static_cast<std::int32_t>(type);
  if (key < 0 || static_cast<std::size_t>(key) >= rowOfType_.size()) {
    const auto it = typeData.find(type);
    return it != typeData.end() ? &it->second : nullptr;
  }
  const std::int32_t at = rowOfType_[static_cast<std::size_t>(key)];
  return at == NO_ROW ? nullptr : &spriteData[static_cast<std::size_t>(at)];
}

const ItemsData& SpriteManager::GetData(std::int32_t ID) const {
  if (const ItemsData* row = FindId(ID)) return *row;
  eng::Log::Warning(MODULE, "UnKnow ID : " + std::to_string(ID));
  // Row 0 exists only in a filled table; an empty one yields the blank row.
  if (spriteData.empty()) return EmptyRow();
  return spriteData[0];
}

const ItemsData& SpriteManager::GetData(TypeItem type) const {
  if (const ItemsData* row = FindType(type)) return *row;
  eng::Log::Warning(MODULE, "Bug Select new Bubble :" + TypeItemName(type));
  // Uses FindType rather than GetData, which would call itself without end if blue_1 had no row.
  if (const ItemsData* blue = FindType(TypeItem::blue_1)) return *blue;
  return EmptyRow();
}

std::int32_t SpriteManager::GetID(TypeItem type) const {
  const ItemsData* row = FindType(type);
  // Falls back without a log line, unlike GetData.
  return row != nullptr ? row->ID : 0;
}

GroupItem SpriteManager::GetGroup(TypeItem type) const {
  const ItemsData* row = FindType(type);
  return row != nullptr ? row->group : GroupItem::Bubble;
}

std::int32_t SpriteManager::GetRotation(TypeItem type) const {
  const ItemsData* row = FindType(type);
  return row != nullptr ? row->rotation : 0;
}

std::int32_t SpriteManager::GetLayer(std::int32_t ID) const {
  if (const ItemsData* row = FindId(ID)) return row->layer;
  // The fallback needs at least two rows; a shorter table gives 0.
  return spriteData.size() > 1 ? spriteData[1].layer : 0;
}

std::vector<TypeItem> SpriteManager::PresentColours() {
  std::vector<TypeItem> present;
  if (map == nullptr) return present;
  // The recount must run before the counts in bubbleManager are read, or the result would reflect
  // an older board.
  map->CheckLiveBubbule();
  for (TypeItem colour : listBubble) {
    // Looks up with find so that a colour missing from the counts is not added to them.
    auto it = map->bubbleManager.find(colour);
    if (it != map->bubbleManager.end() && it->second >= 1) present.push_back(colour);
  }
  return present;
}

TypeItem SpriteManager::GetRandType() {
  std::vector<TypeItem> present = PresentColours();
  // The picker below needs at least one entry, so an empty board or a null map is answered here.
  if (present.empty()) return TypeItem::blue_1;
  return PickUniform(present);
}

TypeItem SpriteManager::GetRandSpecialType() {
  std::vector<TypeItem> candidates;
  // Each present colour adds two candidates. With two colours there are 4 + 4 = 8, each with a
  // chance of 1 in 8; with none, the four fixed kinds still keep the list filled.
  for (TypeItem colour : PresentColours()) {
    candidates.push_back(PoisonOf(colour));
    candidates.push_back(AddStepOf(colour));
  }
  for (TypeItem fixed : {TypeItem::Stone1, TypeItem::Bomb, TypeItem::Bomb_2, TypeItem::EggBomb}) {
    candidates.push_back(fixed);
  }
  return PickUniform(candidates);
}

}  // namespace game
