#pragma once
// The pop family of a cell kind: how a cell pops and reacts to its neighbours. A kind's group is data (the
// `group` of its item-data record), not fixed by the kind's value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

#define GAME_GROUP_ITEM_LIST(X)                                                                        \
  X(Other, 0)                                                                                          \
  X(Ice, 1)                                                                                            \
  X(Wood, 2)                                                                                           \
  X(Stone, 3)                                                                                          \
  X(Bubble, 4)                                                                                         \
  X(WoodHit, 5)                                                                                        \
  X(Cloudy, 6)                                                                                         \
  X(Air, 7)                                                                                            \
  X(Honey, 8)                                                                                          \
  X(Lava, 9)                                                                                           \
  X(Dust_Evils, 10)                                                                                    \
  X(Dragon, 11)                                                                                        \
  X(PoisonBubble, 12)                                                                                  \
  X(AddStepBubble, 13)                                                                                 \
  X(DoubleBubble, 14)                                                                                  \
  X(IceBig, 15)                                                                                        \
  X(BubbleAddBubble2, 16)                                                                              \
  X(GroupColorBubble, 17)

enum class GroupItem : std::int32_t {
#define GAME_GROUP_ITEM_ENUMERATOR(name, value) name = value,
  GAME_GROUP_ITEM_LIST(GAME_GROUP_ITEM_ENUMERATOR)
#undef GAME_GROUP_ITEM_ENUMERATOR
};

// The enumerator name as declared; the decimal value for a value without a name.
std::string GroupItemName(GroupItem group);
std::optional<GroupItem> GroupItemFromName(std::string_view name);

}  // namespace game
