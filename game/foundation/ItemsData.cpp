/*
 * Turns one JSON row into an ItemsData value, or into a reason for refusing it. Only the kind and
 * the group are validated.
 */
#include "game/foundation/ItemsData.h"

#include "engine/core/Json.h"

namespace game {

std::optional<ItemsData> ItemsData::FromJson(const eng::JsonValue& row, std::string* error) {
  // The reason is written only when the caller passed a string, so a null error is accepted.
  auto fail = [error](std::string why) -> std::optional<ItemsData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!row.IsObject()) return fail("row is not an object");
  ItemsData d;
  std::optional<TypeItem> type = TypeItemFromName(row["type"].AsString());
  // None counts as unknown too, so no row that parses can carry it.
  if (!type || *type == TypeItem::None) return fail("unknown type \"" + row["type"].AsString() + "\"");
  d.type = *type;
  // A row without a group keeps Other, while a group that is present but unknown refuses the whole
  // row.
  if (row.Has("group")) {
    std::optional<GroupItem> group = GroupItemFromName(row["group"].AsString());
    if (!group) return fail("unknown group \"" + row["group"].AsString() + "\"");
    d.group = *group;
  }
  d.sprite = row["sprite"].AsString();
  d.ID = row["ID"].AsInt();
  d.layer = row["layer"].AsInt();
  d.allowForce = row["allowForce"].AsBool();
  d.valueBad = row["valueBad"].AsFloat();
  d.rotation = row["rotation"].AsInt();
  d.size = row["size"].AsInt(1);
  d.effect = row["effect"].AsString();
  d.preloadNumber = row["preloadNumber"].AsInt();
  d.durationEffect = row["durationEffect"].AsFloat();
  d.additionDelay = row["additionDelay"].AsFloat();
  d.deactiveShoot = row["deactiveShoot"].AsBool();
  d.useSpecialGraphics = row["useSpecialGraphics"].AsBool();
  d.graphicType = row["graphicType"].AsInt(100);
  std::vector<eng::JsonValue> lava = row["lava"].Items();
  // Entries past the sixth are ignored and a short list leaves the rest false: [true, true] sets
  // only top-left and top-right.
  for (std::size_t i = 0; i < d.lava.size() && i < lava.size(); ++i) d.lava[i] = lava[i].AsBool();
  d.animClip = row["animClip"].AsString();
  return d;
}

}  // namespace game
