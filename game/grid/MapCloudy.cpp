// Clouds: the colour a clearing cloud becomes (a colour still on the board, never the cloud's own by
// rule), and the small cloud puff that lava and clouds show, with its delayed return to the pool.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/foundation/EffectControl.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/grid/Map.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr float SMALL_CLOUD_SECONDS = 2.1f;

TypeItem PickKind(const std::vector<TypeItem>& kinds) {
  return kinds[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(kinds.size())))];
}

}  // namespace

TypeItem Map::ConverCloudyToBubble(TypeItem typeItemInsert, bool timeOne) {
  if (timeOne) return typeItemInsert;
  const std::vector<TypeItem> kinds = GetTypeBubbleInMap();
  return kinds.empty() ? typeItemInsert : PickKind(kinds);
}

TypeItem Map::GetTypeBubbuleCloudy() {
  const std::vector<TypeItem> kinds = PlainKindsInRows(0, minRow);
  return kinds.empty() ? TypeItem::blue_1 : PickKind(kinds);
}

void Map::ShowSmallCloudy(eng::Vec2 pos, eng::GameObject* parent) {
  eng::GameObject* puff = PoolObj::main ? PoolObj::main->GetObj(PoolItem::CloudyEffect_Small) : nullptr;
  if (puff == nullptr) return;
  puff->transform().SetPosition({pos.x, pos.y, 0});
  if (parent != nullptr) puff->transform().SetParent(parent, true);
  StartRoutine(DelayPool(eng::UseRef<eng::GameObject>(puff), SMALL_CLOUD_SECONDS));
}

eng::Routine Map::DelayPool(eng::UseRef<eng::GameObject> obj, float duration) {
  co_await eng::Wait(duration);
  // A puff whose parent went back to the pool meanwhile went with it; one handed out again is not ours.
  if (eng::GameObject* o = obj.Get()) EffectControl::SetObj(o);
}

}  // namespace game
