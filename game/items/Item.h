#pragma once
// The object of one grid cell: a bubble, obstacle, creature or special bubble, recycled by the cell pool
// (PoolObj::GetItem / SetBall). It holds its own copy of its kind's item-data record, shows the record's
// sprite on its icon or a pooled special graphic instead, and may carry one pooled child (a label, a flower,
// a creature graphic).
//
// Here: the dressing and parking state the pool relies on. References to other scene objects are weak
// handles; the pool owns the child and special-graphic instances, the cell only shows them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/foundation/ItemsData.h"
#include "game/items/TypeItem.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Item : public eng::Component {
 public:
  // The visual child carrying `render`; children and special graphics hang under it. Set by the template.
  eng::Ref<eng::GameObject> icon;
  // Always equal to dataInfor.type after dressing.
  TypeItem type = TypeItem::blue_1;
  // The cell's own copy of its record; pops and reactions change this copy, never the table.
  ItemsData dataInfor;
  eng::Ref<eng::SpriteRenderer> render;
  std::int32_t row = 0;
  std::int32_t col = 0;
  // The attached pooled child object, given back to its pool when the cell is parked (not for group Air).
  eng::Ref<eng::GameObject> chirld;
  // The pooled graphic shown instead of the sprite when the record asks for special graphics.
  eng::Ref<eng::GameObject> specialGraphic;
  // The animation component added for a kind with an animation clip (on the icon's object), or none.
  eng::Ref<eng::Component> animation;
  // Degrees; with useFixDirect shake directions are turned into the cell's frame.
  eng::Vec3 euler{};
  bool useFixDirect = false;
  std::int32_t timeHitDust = 0;
  // A shake is running; cleared when the cell is deactivated.
  bool running = false;
  // Colours of the colour-changing bubbles; kept across parking on purpose, so a reused object continues
  // from the colours of its previous use.
  TypeItem changeBubbleType = TypeItem::blue_1;
  TypeItem lastChangeBubbleType = TypeItem::blue_1;
  // Cells chosen ahead by landing reactions for a later burst; cleared when the cell is parked.
  std::vector<eng::Ref<Item>> listPreCacheBubbles;

  // Dresses the cell with `data`: copies it, gives back any special graphic, then shows either a new
  // special graphic from the template pools (under `icon`, at the origin) or the record's sprite.
  void SetSpriteData(const ItemsData& data);
  // Motion state back to rest: useFixDirect false, euler zero (applied as the rotation), timeHitDust 0.
  void Reset();
  // Changes the object's active state only when it differs; deactivating always clears `running`.
  void SetActive(bool on);
  // Destroys the added animation component, if any.
  void RemoveAnimation();
  // When a special graphic is shown: parks it in its pool, detaches it and clears the reference.
  void RemoveSpecialGraphic();
  // When a child is attached: parks it in its pool, detaches it and clears `chirld`.
  void RemoveChild();
};

}  // namespace game
