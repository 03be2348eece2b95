#pragma once
// The gameplay scene's pools of reusable scene objects:
//   - template pools, one per PoolItem, for the small objects shown and hidden all the time (aim dots, cell
//     decorations and labels, special graphics, effects), built from the designers' table
//     (assets/Data/pools.json, read with LoadTable); and
//   - the cell pool of Item objects, the bubbles and obstacles of the grid.
// No capacity limit: an empty pool creates a new instance, and every parked object stays in its pool. Both
// pools are stacks (the last parked is handed out first). Every hand-out bumps the object's use generation,
// so eng::UseRef handles taken before read null afterwards. Nothing is ever destroyed by the pool.
//
// One per gameplay scene, reached only through `main` (set by Setup, when the scene starts; cleared when
// the pool is destroyed). Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/PoolItem.h"

namespace eng {
class GameObject;
}

namespace game {

class Item;
class SpriteManager;

// One row of the designers' pool table.
struct InputObj {
  PoolItem type = PoolItem::none;
  // Name of the template registered with eng::Templates; "" for a row without a template.
  std::string templateObj;
  // Instances created when the scene starts.
  std::int32_t firstInstant = 0;
  // Parked instances are deactivated, handed-out ones activated.
  bool isDeActive = false;
  // Parked instances are moved to the hide position instead.
  bool isHide = false;
};

class PoolObj : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr std::string_view POOLS_RESOURCE = "Data/pools";
  static constexpr std::string_view NULL_TEMPLATE_TEXT = "NULL Obj Prefab ?????????????????";

  // The scene's pool; null outside a gameplay scene.
  static inline PoolObj* main = nullptr;

  // The designers' rows, set before Start (usually from LoadTable).
  std::vector<InputObj> listInputObj;
  // Parked instances per pool, a stack.
  std::map<PoolItem, std::vector<eng::Ref<eng::GameObject>>> listDict;
  std::map<PoolItem, InputObj> templateDict;
  // World position (z 0) of parked instances of isHide rows and of set-up instances not deactivated.
  eng::Vec2 hidePos{0, -100};
  // Template of a cell: a root carrying an Item, with an icon child carrying the sprite renderer.
  std::string ballTemplate = "Items/Item";
  // Parked cells, a stack; may hold destroyed or reused entries, which GetItem skips.
  std::vector<eng::Ref<Item>> listBallDisable;
  // Where new cells are created; null for the scene root.
  eng::Ref<eng::GameObject> ItemParent;
  // The scene's item-data registry, which dresses cells by code. Set by the scene.
  eng::Ref<SpriteManager> spriteManager;

  // Reads a pool table resource: {"listInputObj": [{"type", "template", "firstInstant", "isDeActive",
  // "isHide"}, ...]}, types by enumerator name. nullopt, with one error line, when the resource is missing,
  // not JSON, or a row names an unknown type.
  static std::optional<std::vector<InputObj>> LoadTable(std::string_view resource = POOLS_RESOURCE);

  // Builds the pools from listInputObj (creating each row's first instances) and registers as `main`.
  // Runs in Start; a row without a template logs NULL_TEMPLATE_TEXT and gets an empty pool.
  void Setup();

  // An instance of the template of `type`: a reused one is activated when its row parks by deactivating
  // and is otherwise where it was parked; a new one is active. Null (logged) when the type has no row or
  // its row has no template.
  eng::GameObject* GetObj(PoolItem type);
  // Parks an instance made by this pool: its tagged scale comes back, then it is deactivated (isDeActive),
  // moved to hidePos (isHide) or left where it is. The parent is not changed: callers detach what they
  // attached. Null logs "1"; an object without the pool's tag is refused with a log line.
  void SetObj(eng::GameObject* obj);

  // A cell dressed with the row of cell code `ID`, active, at rest, ready for the caller to place.
  // forceNewBall always creates a new cell. Null (logged) only when the cell template cannot be built.
  Item* GetItem(std::int32_t ID, bool forceNewBall = false);
  // Parks a cell: deactivates it, removes its animation, gives back its child (not for group Air) and its
  // special graphic, and clears its pre-cached cells. Null does nothing.
  void SetBall(Item* ball);

  int ExecutionOrder() const override { return -100; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::GameObject* CreateInstance(const InputObj& row);
  Item* CreateBall();
  void DressBall(Item& ball, std::int32_t ID);
};

}  // namespace game
