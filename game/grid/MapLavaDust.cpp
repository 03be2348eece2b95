// Lava and dust, the two obstacles that a touch sets going: a lava cell erupts along the directions its
// record flags, four cells a line, filling or breaking what it meets; a dust creature hops onto another
// bubble on its first two hits and is destroyed by the third. Also the splash flower's pick of one bubble.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"

namespace game {
namespace {

// Cells a lava line covers, the erupting cell included.
constexpr int LAVA_LINE = 4;
constexpr std::int32_t DUST_ROWS_BELOW = 6;
constexpr std::int32_t DUST_ROWS_ABOVE = 3;
constexpr int DUST_DRAWS = 31;
constexpr float DUST_HOLD_SECONDS = 0.3f;
// Seconds per world unit of the dust's and the flowers' flights.
constexpr float FLIGHT_SECONDS_PER_UNIT = 0.125f;
constexpr std::int32_t SPLASH_ROWS = 8;

// One step of lava direction `direct` (0 top left ... 5 down right) from a cell of row `r`.
Vec2 LavaStep(std::int32_t direct, std::int32_t r, std::int32_t c) {
  const bool even = r % 2 == 0;
  switch (direct) {
    case 0: return {r - 1, even ? c - 1 : c};
    case 1: return {r - 1, even ? c : c + 1};
    case 2: return {r, c - 1};
    case 3: return {r, c + 1};
    case 4: return {r + 1, even ? c - 1 : c};
    default: return {r + 1, even ? c : c + 1};
  }
}

}  // namespace

void Map::HitLava(Item* item) {
  if (item == nullptr) return;
  shot::Play(TypeAudio::lava);
  // The flags as the cell has them now: its first walk breaks it, and the later walks still run.
  const std::array<bool, 6> flags = item->dataInfor.lava;
  for (std::int32_t direct = 0; direct < 6; ++direct)
    if (flags[static_cast<std::size_t>(direct)]) HitLavaDirect(direct, item);
}

void Map::HitLavaDirect(std::int32_t direct, Item* item) {
  const std::int32_t idBroken = sprites ? sprites->GetID(TypeItem::Lava_Broken) : 0;
  switch (direct) {
    case 0: LavaTopLeft(item, idBroken); break;
    case 1: LavaTopRight(item, idBroken); break;
    case 2: LavaMiddleLeft(item, idBroken); break;
    case 3: LavaMiddleRight(item, idBroken); break;
    case 4: LavaDownLeft(item, idBroken); break;
    case 5: LavaDownRight(item, idBroken); break;
    default: break;
  }
}

void Map::LavaTopLeft(Item* item, std::int32_t idBroken) { LavaWalk(0, item, idBroken); }
void Map::LavaTopRight(Item* item, std::int32_t idBroken) { LavaWalk(1, item, idBroken); }
void Map::LavaMiddleLeft(Item* item, std::int32_t idBroken) { LavaWalk(2, item, idBroken); }
void Map::LavaMiddleRight(Item* item, std::int32_t idBroken) { LavaWalk(3, item, idBroken); }
void Map::LavaDownLeft(Item* item, std::int32_t idBroken) { LavaWalk(4, item, idBroken); }
void Map::LavaDownRight(Item* item, std::int32_t idBroken) { LavaWalk(5, item, idBroken); }

void Map::LavaWalk(std::int32_t direct, Item* item, std::int32_t idBroken) {
  if (item == nullptr) return;
  Vec2 at{item->row, item->col};
  for (int n = 0; n < LAVA_LINE; ++n, at = LavaStep(direct, at.R, at.C)) {
    if (!InGrid(at.R, at.C)) continue;
    ShowSmallCloudy(GetWorldPos(at.R, at.C), &item->gameObject());
    Item* there = At(at.R, at.C);
    if (there == nullptr) {
      Insert(at.R, at.C, idBroken, true, false);
      continue;
    }
    if (there->dataInfor.size != 1 || there->type == TypeItem::Lava_Broken) continue;
    if (there->dataInfor.group == GroupItem::Lava && there != item) {
      HitLava(there);
    } else if (there->dataInfor.group != GroupItem::Air) {
      SwitchItem(at.R, at.C, TypeItem::Lava_Broken);
    }
  }
}

void Map::HitDust(Item* item) {
  if (item == nullptr || IsInlistDrop({item->row, item->col})) return;
  const std::int32_t count = ++item->timeHitDust;
  if (count >= 3) {
    if (EffectCtr* effects = shot::Effects()) {
      const eng::Vec2 p = item->Pos();
      effects->Show(p.x, p.y, TypeItem::Dust_Evils_Red);
    }
    item->timeHitDust = 0;
    SwitchItem(item->row, item->col, MyMatth::ConverDustToBubble(item->type));
    return;
  }
  Item* target = GetRandItem(item->row);
  if (target == nullptr) return;
  SwitchItem(item->row, item->col, MyMatth::ConverDustToBubble(item->type));
  SwitchItem(target->row, target->col, MyMatth::ConverBubbleToDust(target->type));
  target->timeHitDust = count;
  item->timeHitDust = 0;
  // A colour without a dust form stays a plain bubble: nothing flies and the dust is gone.
  if (target->dataInfor.group != GroupItem::Dust_Evils) return;
  eng::GameObject* dust = target->chirld.Get();
  if (dust == nullptr) return;
  StartRoutine(DustFly(eng::UseRef<eng::GameObject>(dust), eng::Ref<eng::GameObject>(&item->gameObject()),
                       eng::UseRef<Item>(target)));
}

Item* Map::GetRandItem(std::int32_t itemR) const {
  std::int32_t from = 0;
  std::int32_t to = row - 1;
  if (GameManager::modeGame != GameManager::ModGame::Piggy_Middle) {
    from = std::max(0, minRow - DUST_ROWS_BELOW);
    from = std::max(from, itemR - DUST_ROWS_ABOVE);
    from = std::min(from, minRow);
    to = std::min(minRow, row - 1);
  }
  const std::vector<Item*> candidates = PlainBubblesInRows(from, to);
  if (candidates.empty()) return nullptr;
  Item* drawn = nullptr;
  for (int n = 0; n < DUST_DRAWS; ++n) {
    drawn = candidates[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(candidates.size())))];
    if (!IsInlistDrop({drawn->row, drawn->col})) return drawn;
  }
  return drawn;
}

eng::Routine Map::DustFly(eng::UseRef<eng::GameObject> dust, eng::Ref<eng::GameObject> startPosTran,
                          eng::UseRef<Item> target) {
  const auto targetPos = [&]() -> std::optional<eng::Vec3> {
    Item* t = target.Get();
    if (t == nullptr || At(t->row, t->col) != t) return std::nullopt;
    return t->transform().Position();
  };
  if (eng::GameObject* d = dust.Get(); d && startPosTran.Get())
    d->transform().SetPosition(startPosTran.Get()->transform().Position());
  co_await eng::Wait(DUST_HOLD_SECONDS);
  eng::GameObject* d = dust.Get();
  std::optional<eng::Vec3> end = targetPos();
  if (d == nullptr || !end) co_return;
  const eng::Vec3 start = d->transform().Position();
  const float flight = eng::Vec2::Distance({start.x, start.y}, {end->x, end->y}) * FLIGHT_SECONDS_PER_UNIT;
  float timer = 0.0f;
  while (timer < flight) {
    co_await eng::NextFrame();
    timer += eng::Time::DeltaTime();
    d = dust.Get();
    end = targetPos();
    // The dust's new cell left the grid meanwhile (popped or fallen): its graphic went with it.
    if (d == nullptr || !end) co_return;
    const float k = acDuct.Evaluate(std::min(1.0f, timer / flight));
    d->transform().SetPosition({start.x + (end->x - start.x) * k, start.y + (end->y - start.y) * k, 0});
  }
  if (eng::GameObject* landed = dust.Get()) landed->transform().SetLocalPosition({0, 0, 0});
}

Item* Map::GetOneItem() const {
  std::int32_t from = 0;
  std::int32_t to = row - 1;
  if (GameManager::modeGame != GameManager::ModGame::Piggy_Middle) {
    from = std::max(0, minRow - SPLASH_ROWS);
    to = std::min(minRow, row - 1);
  }
  const std::vector<Item*> candidates = PlainBubblesInRows(from, to);
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(candidates.size())))];
}

}  // namespace game
