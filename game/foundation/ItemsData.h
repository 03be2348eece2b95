#pragma once
// One row of the item-data table: everything a cell of one kind takes when it is dressed (sprite, sorting
// order, pop family, counters, particle effect). A plain value: lookups hand out copies, and a cell keeps its
// own copy, so changing a cell's copy never changes the table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/items/GroupItem.h"
#include "game/items/TypeItem.h"

namespace eng {
class JsonValue;
}

namespace game {

struct ItemsData {
  TypeItem type = TypeItem::blue_1;
  // Sprite name under assets/Sprites/ (drawn by our art tools); "" for none.
  std::string sprite;
  // The cell code: key of the by-code lookup and the code of level files (after the reader's 0/7 exchange).
  std::int32_t ID = 0;
  // Sorting order of the cell's renderers once inserted.
  std::int32_t layer = 0;
  // Whether the impact shake of a landing pushes the cell.
  bool allowForce = false;
  // The cell's number: moves a poison or add-step bubble takes or gives, hits left on big ice, shots left on
  // a countdown cell.
  float valueBad = 0.0f;
  // Z angle in degrees given to the cell on insertion and to its particle effect.
  std::int32_t rotation = 0;
  GroupItem group = GroupItem::Other;
  // Size class; 1 for a plain single cell.
  std::int32_t size = 1;
  // Name of the particle template played where the cell pops; "" for none. Two rows naming the same
  // template share one template object.
  std::string effect;
  std::int32_t preloadNumber = 0;
  // Seconds an effect instance stays out before going back to its pool.
  float durationEffect = 0.0f;
  // Extra delay in seconds, read by the egg bomb.
  float additionDelay = 0.0f;
  // A plain bubble landing next to the cell is popped by the landing's neighbour reactions.
  bool deactiveShoot = false;
  // Show a pooled graphic (pool kind `graphicType`) instead of `sprite`.
  bool useSpecialGraphics = false;
  // A PoolItem value; 100 (none) when the row has no special graphic.
  std::int32_t graphicType = 100;
  // One flag per neighbour direction: top-left, top-right, left, right, bottom-left, bottom-right.
  std::array<bool, 6> lava{};
  // Name of the animation clip the cell gets on insertion; "" for none.
  std::string animClip;

  // Reads one row of the designers' table. The kind and group are given by their enumerator names ("blue_1",
  // "Bubble"); missing fields keep the defaults above. Returns nullopt (and `error` says why) for a row
  // without a known "type" or with an unknown "group".
  static std::optional<ItemsData> FromJson(const eng::JsonValue& row, std::string* error);
};

}  // namespace game
