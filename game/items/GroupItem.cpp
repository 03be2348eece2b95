/*
 * Converts pop families to and from their names through a table generated from the same list as
 * the enum, so a new list entry reaches both.
 */
#include "game/items/GroupItem.h"

#include <array>

namespace game {
namespace {

struct Entry {
  std::string_view name;
  GroupItem group;
};

constexpr std::array ENTRIES = {
#define GAME_GROUP_ITEM_ENTRY(name, value) Entry{#name, GroupItem::name},
    GAME_GROUP_ITEM_LIST(GAME_GROUP_ITEM_ENTRY)
#undef GAME_GROUP_ITEM_ENTRY
};

}  // namespace

std::string GroupItemName(GroupItem group) {
  for (const Entry& e : ENTRIES) {
    if (e.group == group) return std::string(e.name);
  }
  // For example, 42 gives "42", which GroupItemFromName does not turn back.
  return std::to_string(static_cast<std::int32_t>(group));
}

std::optional<GroupItem> GroupItemFromName(std::string_view name) {
  for (const Entry& e : ENTRIES) {
    if (e.name == name) return e.group;
  }
  return std::nullopt;
}

}  // namespace game
