/*
 * Looks kinds up by value or by name with a linear scan of one table built from
 * GAME_TYPE_ITEM_LIST, so a kind added to that list is found here too.
 */
#include "game/items/TypeItem.h"

#include <array>
#include <utility>

namespace game {
namespace {

struct Entry {
  std::string_view name;
  TypeItem type;
};

constexpr std::array ENTRIES = {
#define GAME_TYPE_ITEM_ENTRY(name, value) Entry{#name, TypeItem::name},
    GAME_TYPE_ITEM_LIST(GAME_TYPE_ITEM_ENTRY)
#undef GAME_TYPE_ITEM_ENTRY
};

const Entry* Find(TypeItem type) {
  for (const Entry& e : ENTRIES) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

}  // namespace

std::string TypeItemName(TypeItem type) {
  if (const Entry* e = Find(type)) return std::string(e->name);
  // Value 8 has no entry, so it gives "8".
  return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<TypeItem> TypeItemFromName(std::string_view name) {
  for (const Entry& e : ENTRIES) {
    if (e.name == name) return e.type;
  }
  return std::nullopt;
}

// The enum's fixed underlying type makes this cast valid for any value.
bool IsTypeItemValue(std::int32_t value) { return Find(static_cast<TypeItem>(value)) != nullptr; }

}  // namespace game
