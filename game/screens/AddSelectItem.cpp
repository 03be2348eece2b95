/*
 * Fills a table by making one template instance per cell under this object, with `count` serving
 * as both next slot and running number.
 */
#include "game/screens/AddSelectItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Wiring.h"
#include "game/screens/ItemUnit.h"

namespace game {

void AddSelectItem::DeclareWiring(eng::Wiring& w) const { w.Check("item", eng::Templates::Has(item), "names no template"); }

void AddSelectItem::CreateTable() {
  listUnit.assign(static_cast<std::size_t>(std::max(0, row * col)), {});
  for (std::int32_t c = 0; c < col; ++c)
    for (std::int32_t r = 0; r < row; ++r) AddItem();
}

// The number is one ahead of the slot: the first button has slot 0 and index 1. Calls beyond the
// prepared slots extend the list.
void AddSelectItem::AddItem() {
  eng::GameObject* obj = eng::Templates::Instantiate(item, {.parent = &gameObject(), .worldPositionStays = false});
  if (!obj) return;
  obj->transform().SetLocalScale({1, 1, 1});
  ItemUnit* unit = obj->GetComponent<ItemUnit>();
  if (unit) unit->index = count + 1;
  if (static_cast<std::size_t>(count) < listUnit.size())
    listUnit[static_cast<std::size_t>(count)] = unit;
  else
    listUnit.emplace_back(unit);
  ++count;
}

}  // namespace game
