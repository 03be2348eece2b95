/*
 * Finds the items around a cell or in the visible rows, and either returns them as targets for a
 * chain or pops them on the spot. The pickers skip an item whose visited flag is set and mark what
 * they take through Claim, so picks made with a real chain depth share no target until the flags
 * are cleared. The two bomb blasts ignore that flag and ask StillThere again just before a pop,
 * because an earlier pop of the same blast may have changed the cell. The cage burst frees its
 * creature and drops the shell pieces before it pops its own cell.
 */
#include "game/items/ItemEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/ChosenCell.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"

namespace game {
namespace {

// With -1 the item stays unmarked, so a later pick can list it again.
void Claim(Item& item, std::int32_t idHandle) {
  if (idHandle == -1) return;
  item.idHandle = idHandle;
  item.visited = true;
}

// The first row of the visible window.
std::int32_t VisibleTop(const Map& map) { return std::max(0, map.minRow - GameDefine::MAX_BOTTOM_ROW); }

bool IsPlainColour(TypeItem t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 6; }

// Kinds that a bomb's blast leaves in place.
bool IsSpared(TypeItem t) { return MyMatth::IsSpecial(t) || t == TypeItem::PigCenter || t == TypeItem::AnimalAir; }

void PopAndRemove(Map& map, const ChosenCell& chosen) {
  if (Item* item = StillThere(map, chosen)) {
    item->Effect(false, 0);
    map.Remove(chosen.r, chosen.c, true);
  }
}

}  // namespace

std::vector<Item*> ItemEffect::GetListNear2Round(Map& map, std::int32_t r, std::int32_t c, std::int32_t idHandle) {
  std::vector<Item*> out;
  for (std::size_t k = 0; k < lr_ColorBomb.size(); ++k) {
    const Vec2 at = Ring(r, c, k);
    Item* item = map.At(at.R, at.C);
    if (!item || item->visited) continue;
    // Ring one comes first in the tables, so an item lying in both rings gets the depth of ring
    // one: with idHandle 2, ring one gets 2 and ring two gets 3. The inner test keeps -1 as it is,
    // since -1 + 1 would be 0, a real claim.
    Claim(*item, k < 6 ? idHandle : (idHandle == -1 ? -1 : idHandle + 1));
    // Matters for idHandle -1: nothing is marked visited then, and a multi-cell item would be met
    // again at its next cell.
    if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  }
  return out;
}

std::vector<Item*> ItemEffect::GetRandomItems(Map& map, std::int32_t n, std::int32_t idHandle) {
  std::vector<Item*> candidates;
  for (std::int32_t i = VisibleTop(map); i <= map.minRow && i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j) {
      Item* item = map.At(i, j);
      if (item && !item->visited && item->type != TypeItem::PigCenter && item->type != TypeItem::AnimalAir)
        candidates.push_back(item);
    }
  std::vector<Item*> out;
  // Past this test n is smaller than the number of candidates, so the draws below, each of which
  // erases one entry, cannot run out.
  if (n >= static_cast<std::int32_t>(candidates.size())) {
    for (Item* item : candidates) Claim(*item, idHandle);
    return candidates;
  }
  for (std::int32_t k = 0; k < n; ++k) {
    const int pick = eng::Random::Global().RangeInt(0, static_cast<int>(candidates.size()));
    Item* item = candidates[static_cast<std::size_t>(pick)];
    Claim(*item, idHandle);
    out.push_back(item);
    candidates.erase(std::find(candidates.begin(), candidates.end(), item));
  }
  return out;
}

std::vector<Item*> ItemEffect::GetListStarBubble(Map& map, TypeItem typeItem, std::int32_t idHandle) {
  if (!IsPlainColour(typeItem)) typeItem = map.sprites ? map.sprites->GetRandType() : TypeItem::blue_1;
  std::vector<Item*> out;
  for (std::int32_t i = VisibleTop(map); i <= map.minRow && i < map.row; ++i)
    for (std::int32_t j = 0; j < map.col; ++j) {
      Item* item = map.At(i, j);
      if (!item || item->visited || !MyMatth::IsSimilarBubble(typeItem, item->type)) continue;
      Claim(*item, idHandle);
      out.push_back(item);
    }
  return out;
}

void ItemEffect::EffectBubbleBoom(Map& map, std::int32_t r, std::int32_t c) {
  std::vector<ChosenCell> blast;
  // The targets are listed before the first pop, so the pops do not disturb the search.
  for (Item* item : map.GetListNear({r, c}))
    if (item->dataInfor.group != GroupItem::Wood && !IsSpared(item->type)) blast.emplace_back(item);
  for (const ChosenCell& e : blast) PopAndRemove(map, e);
}

void ItemEffect::EffectBubbleBoom_2(Map& map, std::int32_t r, std::int32_t c) {
  shot::Play(TypeAudio::booster_splash_pop_explode);
  for (std::size_t k = 0; k < lr_ColorBomb.size(); ++k) {
    const Vec2 at = Ring(r, c, k);
    Item* item = map.At(at.R, at.C);
    // A multi-cell item pops at the first of its cells met; its other cells are empty by then.
    if (item && !IsSpared(item->type)) PopAndRemove(map, ChosenCell(item));
  }
}

void ItemEffect::EffectAnimalAir(Map& map, TypeItem type, std::int32_t r, std::int32_t c) {
  Item* item = map.At(r, c);
  if (!item) return;
  // The cell forgets the creature first, so the cell's return to its pool does not take the creature along.
  eng::GameObject* animal = item->chirld.Get();
  item->chirld.Reset();
  MyMatth::SetLayerGroup(animal, map.sprites ? map.sprites->overUiLayer : 0);
  if (animal) animal->transform().SetParent(nullptr, true);
  map.FlyCreature(animal, *item);

  // The shell breaks into one falling piece per cell of the cage; the pieces never join the grid.
  std::vector<Vec2> pieces;
  // The 7-cell cage covers its anchor and the neighbours, whose column offsets depend on the
  // parity of r. Cells outside the grid get no piece, which also keeps the LocalPos lookup below
  // in range.
  if (type == TypeItem::AnimalAir6) {
    for (std::size_t k = 0; k < MyMatth::lR.size(); ++k) {
      const std::int32_t nc = c + ((r & 1) != 0 ? MyMatth::lC2[k] : MyMatth::lC1[k]);
      if (map.InGrid(r + MyMatth::lR[k], nc)) pieces.emplace_back(r + MyMatth::lR[k], nc);
    }
    pieces.emplace_back(r, c);
  } else {
    pieces.emplace_back(r, c);
    for (const Vec2& at : MyMatth::GetRef(TypeItem::AnimalAir3, r, c))
      if (map.InGrid(at.R, at.C)) pieces.push_back(at);
  }
  const std::int32_t shellCode = map.sprites ? map.sprites->GetID(TypeItem::AnimalAir) : 0;
  for (const Vec2& at : pieces) {
    Item* piece = map.sprites ? map.TakeCell(shellCode, false) : nullptr;
    // When no cell can be taken the remaining pieces are dropped, but the cage itself still pops
    // below.
    if (!piece) break;
    const eng::Vec2 p = map.LocalPos[at.R][at.C];
    piece->SetLocalPos(p.x, p.y);
    // Only `type` is overwritten here; the piece's dataInfor is left as TakeCell gave it.
    piece->type = TypeItem::blue_1;
    piece->SetActive(true);
    if (Collider* body = piece->collider.Get()) body->EnableCollider(true);
    piece->Drop(0, 0, 0);
  }
  item->Effect(false, 0);
}

}  // namespace game
