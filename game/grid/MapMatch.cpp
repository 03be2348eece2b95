// The landing of the launcher's bullet: the dispatch by bullet kind, the plain bubble's insertion and
// same-colour cluster match, the ring-by-ring pop of a matched cluster, the rainbow's multi-colour match and
// the no-match marker.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/EffectCtr.h"
#include "game/foundation/SpriteManager.h"
#include "game/foundation/CameraControl.h"
#include "game/grid/ChosenCell.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/SearchMarks.h"
#include "game/grid/ShotServices.h"
#include "game/items/Item.h"
#include "game/items/ItemEffect.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"
#include "game/services/QBLib.h"

namespace game {
namespace {

constexpr std::int32_t COMBO_MAX_BEFORE_RAISE = 5;

void UseBoostQuest() {
  if (QBLib::qbLib)
    if (DailyQuests* quests = QBLib::qbLib->dailyQuest.Get()) quests->SetValueQuest(TypeQuest::use_boosts);
}

// Clearing the count ends the combo now, and fireSpecial makes the close of the shot clear it once
// more. InsertBunllet resets that flag at the start of a landing, so this has to be called after
// the reset.
void ComboOff(Map& map) {
  GameDefine::NUMBER_SUCCESS = 0;
  map.fireSpecial = true;
}

bool IsGold(const Item* item) { return item->type == TypeItem::GoldBubble; }

}  // namespace

// Collects the unvisited neighbours and marks them, so an item that touches the cell with several
// of its own cells is listed once. The marks remain set afterwards: callers run ClearVisited
// first, and a second call without it would leave these items out.
std::vector<Item*> Map::GetListNear_1(Vec2 cell, std::int32_t idHandle) {
  std::vector<Item*> out;
  for (std::size_t k = 0; k < 6; ++k) {
    const Vec2 n = Neighbour(cell.R, cell.C, k);
    Item* item = At(n.R, n.C);
    if (!item || item->visited || std::find(out.begin(), out.end(), item) != out.end()) continue;
    item->idHandle = idHandle;
    item->visited = true;
    out.push_back(item);
  }
  return out;
}

void Map::InsertBunllet(Bunllet::Type bunlletType, Vec2 cell, const ItemsData& bunlletData, eng::Vec2 lastDirect,
                        eng::Vec2 lastPos) {
  // Must precede everything that may ask for a close, because FinishShot files its request under
  // the current shot number.
  BeginShot();
  Bunllet* bullet = shot::Bullet();
  // The launcher's bullet goes back to the plain type at once; the switch below works from the
  // bunlletType argument, so the landing still knows its kind.
  if (bullet) bullet->type = Bunllet::Type::Normal;
  shootSucces = false;
  fireSpecial = false;
  EffectCtr* effects = shot::Effects();
  auto effect = [&](std::int32_t n) {
    if (effects) effects->CreateSpecialBuble(this, n, GetWorldPos(cell.R, cell.C));
  };
  auto logBooster = [](std::string_view name) { EventTracking::LogEventUseBooster(Settings::GetLevel(), name); };
  auto crusherDelay = [&](bool hadTarget) {
    return hadTarget && GameManager::modeGame != GameManager::ModGame::Piggy_Middle ? 0.8f : 0.1f;
  };
  auto pathStart = [&]() {
    ClearVisited();
    if (Item* occupant = At(cell.R, cell.C)) occupant->visited = true;
    return GetWorldPos(cell.R, cell.C);
  };

  switch (bunlletType) {
    case Bunllet::Type::Normal: {
      // The bubble is stored before the search, so CollectCluster finds it as the occupant of the
      // landing cell and counts it as part of the cluster.
      Insert(cell.R, cell.C, bunlletData.ID, true, false);
      if (bullet) bullet->Forces(cell, GetDirect(lastDirect));
      ClearVisited();
      const std::vector<Item*> listNearInsert = GetListNear_1(cell, 0);
      // The flags are read as soon as StartRoutine returns, so a reaction counts only if the
      // routine sets its flag before its first wait.
      isHaveGrass = isHaveDracula = isHaveBogBubble2 = false;
      StartRoutine(CheckItemInsertTransform(cell, listNearInsert));
      // One of these reactions replaces the rest of the landing: no cluster match, no no-match
      // marker and no plaster update from here.
      if (isHaveGrass || isHaveDracula || isHaveBogBubble2) return;
      // shootSucces is passed by reference and tells the steps below whether a cluster popped.
      CheckSimilarBalls(cell, bunlletData.type, shootSucces);
      if (Item* occupant = At(cell.R, cell.C)) occupant->visited = true;
      CheckNearBubble(cell, listNearInsert, false, shootSucces, true, true, false, bunlletData.type);
      // The second round of grass and bog reactions is tried only when the bubble matched nothing.
      if (!shootSucces) {
        StartRoutine(CheckItemInsertGrassTransform(cell, listNearInsert));
        StartRoutine(CheckItemInsertBogBubble2(cell, listNearInsert));
        if (isHaveGrass || isHaveBogBubble2) return;
      }
      // EffectListSimilar takes matched items out of the grid before its first wait, so the marker
      // is meant for a bubble that is still in its cell.
      if (Item* occupant = At(cell.R, cell.C)) ShowEffectNoMath(occupant);
      UpdatePlasterBubbles();
      return;
    }
    case Bunllet::Type::PowerPop:
      shot::Play(TypeAudio::booster_power_pop_explode);
      ItemEffect::PowerPop(*this, cell.R, cell.C);
      FinishShot(0.0f, cell);
      ComboOff(*this);
      effect(4);
      break;
    case Bunllet::Type::SuperPop: {
      shot::Play(TypeAudio::booster_super_pop_explode);
      const eng::Vec2 start = pathStart();
      ItemEffect::RedBunllet(*this, cell, start, lastDirect, 0.3f, 5.0f, 0.7f, Bunllet::Type::SuperPop);
      GameDefine::NUMBER_SUCCESS = 0;
      break;
    }
    case Bunllet::Type::BlastPop:
      shot::Play(TypeAudio::booster_blast_pop_explode);
      ItemEffect::BombBunllet(*this, cell.R);
      FinishShot(0.1f, cell);
      ComboOff(*this);
      effect(6);
      break;
    case Bunllet::Type::ColorPop:
    case Bunllet::Type::Crusher: {
      // ColorPop and Crusher share their hit and their delay; they differ only in the quest count
      // and in the effect number.
      const bool crusher = bunlletType == Bunllet::Type::Crusher;
      if (crusher) UseBoostQuest();
      shot::Play(TypeAudio::booster_color_pop_explode);
      Item* target = GetDestroyItem(GetListNear(cell), lastPos);
      if (target) ItemEffect::CrusherBunllet(*this, target);
      // The close is asked for even when no target was found, just with the short delay, so the
      // shot ends either way.
      FinishShot(crusherDelay(target != nullptr), cell);
      ComboOff(*this);
      effect(crusher ? 3 : 7);
      break;
    }
    case Bunllet::Type::SplashPop:
      shot::Play(TypeAudio::booster_splash_pop_explode);
      // The bullet becomes a real cell item before its effect runs, unlike the PowerPop, BlastPop
      // and Crusher cases, which insert nothing themselves.
      Insert(cell.R, cell.C, bunlletData.ID, true, false);
      ItemEffect::PellowBunllet(*this, cell.R, cell.C);
      FinishShot(0.1f, cell);
      ComboOff(*this);
      effect(8);
      break;
    case Bunllet::Type::Rainbow: {
      UseBoostQuest();
      shot::Play(TypeAudio::booster_color_pop_explode);
      const std::vector<TypeItem> kinds = ListTypeNear(cell);
      // Shared by all kinds of this landing: the first one that pops something reports the success
      // to the bullet and clears the flag, so ShootSucces is called at most once.
      bool checkShoot = true;
      std::int32_t lineCollect = 0;
      std::vector<std::vector<Item*>> lists(kinds.size());
      // The clusters of all kinds are collected before any neighbour is destroyed singly,
      // otherwise removing one neighbour could cut a cluster that a later kind would still find.
      for (std::size_t k = 0; k < kinds.size(); ++k)
        CheckSimilarColorBalls(cell, kinds[k], checkShoot, lineCollect, lists[k]);
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        // A lone neighbour is no cluster. Emptying its list stops DestroyAroundCell from sparing
        // it, so the rainbow still pops it on its own.
        if (lists[k].size() <= 1) lists[k].clear();
        if (!MyMatth::IsDoubleBubble(kinds[k])) DestroyAroundCell(cell, checkShoot, lists[k]);
      }
      // GetListNear_1 skips visited items, so the marks must be reset before it gathers the
      // neighbours again.
      ClearVisited();
      if (Item* occupant = At(cell.R, cell.C)) occupant->visited = true;
      CheckNearBubble(cell, GetListNear_1(cell, 0), false, shootSucces, false, true, false, bunlletData.type);
      ComboOff(*this);
      effect(1);
      logBooster("rainbow");
      break;
    }
    case Bunllet::Type::Fireball: {
      UseBoostQuest();
      shot::Play(TypeAudio::booster_super_pop_explode);
      const eng::Vec2 start = pathStart();
      ItemEffect::RedBunllet(*this, cell, start, lastDirect, 0.3f, 5.0f, 0.7f, Bunllet::Type::Fireball);
      ComboOff(*this);
      logBooster("fireball");
      break;
    }
    case Bunllet::Type::Shuriken:
      Shuriken(cell);
      logBooster("shuriken");
      break;
    case Bunllet::Type::Bomb_2:
      if (CameraControl* camera = cameraControl.Get()) camera->ShakeCamera();
      effect(9);
      ItemEffect::Special_Bomb_2(*this, cell.R, cell.C);
      shot::Play(TypeAudio::booster_power_pop_explode);
      break;
    case Bunllet::Type::Hawk_Eye:
    case Bunllet::Type::None:
      // The launcher never lands these; the shot still has to close.
      FinishShot(0.0f, cell);
      return;
  }
  // Shared end of the booster cases that leave the switch by break. The plain bubble calls Forces
  // right after its insert and returns from its own case.
  if (bullet) bullet->Forces(cell, GetDirect(lastDirect));
  UpdatePlasterBubbles();
}

namespace {

// The kind a cluster search matches for `mainType`; a change bubble matches by its current colour.
TypeItem MatchKind(TypeItem mainType, TypeItem subType) {
  return mainType == TypeItem::ChangeBubble2 ? subType : mainType;
}

// Depth-first in neighbour order from the neighbours of (r, c): every active matching cell joins `list`
// when first reached; gold cells join (when `countGold`) but are not grown through. `m` is already resolved
// by MatchKind; deeper levels resolve it again with no sub-kind, as a fresh search from that cell would.
template <class Marks>
void GrowCluster(const Map& map, std::int32_t r, std::int32_t c, TypeItem m, std::vector<Item*>& list,
                 Marks& marks, std::int32_t& goldBubbleCount, bool countGold) {
  // Odd and even rows are shifted against each other, so the column offsets of the six neighbours
  // depend on the parity of the row.
  const auto& lc = (r & 1) != 0 ? map.lC2 : map.lC1;
  for (std::size_t k = 0; k < 6; ++k) {
    const std::int32_t nr = r + map.lR[k];
    const std::int32_t nc = c + lc[k];
    // Testing the marks before growing keeps the recursion finite, since each cell can join at
    // most once.
    if (!map.InGrid(nr, nc) || marks.Test(nr, nc)) continue;
    Item* item = map.grid[nr][nc];
    if (!item || item->status != ItemStatus::Active) continue;
    const bool gold = IsGold(item);
    const bool match = m == item->type || MyMatth::IsSimilarBubble(m, item->type) ||
                       (item->type == TypeItem::ChangeBubble2 && MyMatth::IsSimilarBubble(m, item->changeBubbleType)) ||
                       (gold && countGold);
    if (!match) continue;
    // Marks belong to cells, not items, so an item covering several cells enters the list once for
    // each matching cell reached. CountGroups and EffectListSimilar allow for these repeats.
    list.push_back(item);
    marks.Set(nr, nc);
    // A gold cell is a dead end: it goes off with the cluster but does not link two groups of
    // bubbles that touch only through it.
    if (gold) {
      ++goldBubbleCount;
    } else {
      // Gold cells count from the second level on, whatever the caller chose; countGold limits
      // only the direct neighbours of the start.
      GrowCluster(map, nr, nc, MatchKind(m, TypeItem::None), list, marks, goldBubbleCount, true);
    }
  }
}

}  // namespace

// The start cell is neither listed nor marked here. Unless the caller has marked it in gridCheck,
// the search can come back to it and add it as a match.
void Map::StartCheckSmimilar(Vec2 cell, TypeItem mainType, std::vector<Item*>& listCollectBall, BoolGrid& gridCheck,
                             std::int32_t& goldBubbleCount, bool countGoldBubble, TypeItem subType) {
  GridMarks marks{gridCheck};
  GrowCluster(*this, cell.R, cell.C, MatchKind(mainType, subType), listCollectBall, marks, goldBubbleCount,
              countGoldBubble);
}

// Gives each search its own number, and a cell counts as marked only if it carries that number, so
// old marks lapse without clearing the array. The array is shared, so beginning a new search ends
// the use of the previous marks.
std::uint32_t Map::BeginSearch() const {
  const auto cells = static_cast<std::size_t>(std::max(row, 0)) * static_cast<std::size_t>(std::max(col, 0));
  if (searchMarks_.size() != cells) {
    searchMarks_.assign(cells, 0);
    searchMark_ = 0;
  }
  // When the counter wraps to 0, old stamps could equal new numbers and 0 itself stands for an
  // untouched cell. The array is therefore wiped and counting restarts at 1.
  if (++searchMark_ == 0) {
    std::fill(searchMarks_.begin(), searchMarks_.end(), 0);
    searchMark_ = 1;
  }
  return searchMark_;
}

namespace {

// n less one count for each multi-cell colour group item beyond its first cell.
std::int32_t CountGroups(const std::vector<Item*>& list, std::int32_t n) {
  std::vector<const Item*> seen;
  for (const Item* item : list) {
    if (item->dataInfor.group != GroupItem::GroupColorBubble) continue;
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
    seen.push_back(item);
    // Seven entries of one seven-cell item shrink to 7 - 6 = 1, and three entries of a three-cell
    // item to 3 - 2 = 1. The seen list makes the deduction once per item.
    if (MyMatth::IsGroup7ColorBubbles(item->type)) n -= 6;
    else if (MyMatth::IsGroup3ColorBubbles(item->type)) n -= 2;
  }
  return n;
}

// Whether a cluster collected by Map::CollectCluster, `gold` of its entries gold cells, is big enough to
// pop; `hasOccupant`: the landing cell was occupied (its occupant leads the list).
bool PopsAsCluster(const std::vector<Item*>& list, std::int32_t gold, bool hasOccupant) {
  const auto n = static_cast<std::int32_t>(list.size());
  // Gold cells do not help to reach the size. A landed bubble with one match and one gold cell has
  // 3 - 1 = 2 and stays, while two matches around an empty landing cell are enough.
  if (!(n - gold >= 3 || (n - gold >= 2 && !hasOccupant))) return false;
  // A large item must not pass as a cluster by its cells alone. A bubble that touches one
  // seven-cell group lists 8 entries, which count as 2 items, so nothing pops.
  return !(n > 2 && CountGroups(list, n) <= 2 && hasOccupant);
}

}  // namespace

// Appends to the list, so callers pass an empty one. The return value counts the gold cells
// reached by the search; an occupant of the landing cell is added without being counted, even if
// it is gold.
std::int32_t Map::CollectCluster(Vec2 cell, TypeItem kind, std::vector<Item*>& list) const {
  const std::uint32_t mark = BeginSearch();
  FlatMarks marks{searchMarks_.data(), mark, col};
  if (Item* occupant = At(cell.R, cell.C)) {
    list.push_back(occupant);
    // Marked so that the search, which starts from the neighbours, does not list the landing cell
    // a second time.
    marks.Set(cell.R, cell.C);
  }
  std::int32_t gold = 0;
  GrowCluster(*this, cell.R, cell.C, MatchKind(kind, TypeItem::None), list, marks, gold, true);
  return gold;
}

void Map::CheckSimilarBalls(Vec2 cell, TypeItem bunlletType, bool& success) {
  std::vector<Item*> list;
  const std::int32_t g = CollectCluster(cell, bunlletType, list);
  const auto n = static_cast<std::int32_t>(list.size());
  // Counts the matches without gold cells and without the landed bubble: 6 entries with 1 gold add
  // 4. This comes before the size test, so a pair that does not pop still adds 1 to the cheer's
  // count.
  if (MyMatth::IsNormalBubble(bunlletType)) exclamationBubbleCount += n - g - 1;
  if (!PopsAsCluster(list, g, At(cell.R, cell.C) != nullptr)) return;
  success = true;
  // The comparison includes the limit, so the combo rises from 5 to 6 and then stays there until
  // it is reset.
  if (GameDefine::NUMBER_SUCCESS <= COMBO_MAX_BEFORE_RAISE) ++GameDefine::NUMBER_SUCCESS;
  // Includes gold cells. The cheer reads it to choose its delay when the shot closes.
  normalBubblesCount = static_cast<std::int32_t>(list.size());
  StartRoutine(EffectListSimilar(list));
  if (Bunllet* bullet = shot::Bullet()) bullet->ShootSucces();
}

// The rainbow's version of CheckSimilarBalls. It leaves the combo and normalBubblesCount alone,
// and it keeps the collected list even when the cluster is too small, because the caller looks at
// the size afterwards.
void Map::CheckSimilarColorBalls(Vec2 cell, TypeItem bunlletType, bool& checkShoot, std::int32_t& lineCollect,
                                 std::vector<Item*>& listCollectBall) {
  const std::int32_t g = CollectCluster(cell, bunlletType, listCollectBall);
  if (!PopsAsCluster(listCollectBall, g, At(cell.R, cell.C) != nullptr)) return;
  exclamationBubbleCount += static_cast<std::int32_t>(listCollectBall.size()) - 1;
  StartRoutine(EffectListSimilar(listCollectBall));
  if (checkShoot) {
    if (Bunllet* bullet = shot::Bullet()) bullet->ShootSucces();
    checkShoot = false;
  }
  // Counts the kinds whose cluster popped, not the bubbles in them.
  ++lineCollect;
}

void Map::DestroyAroundCell(Vec2 cell, bool& checkShoot, const std::vector<Item*>& listCollectBall) {
  for (Item* item : GetListNear(cell)) {
    // Items of the cluster are left to EffectListSimilar, which pops them in its own order.
    if (MyMatth::IsInList(item, listCollectBall)) continue;
    const GroupItem group = item->dataInfor.group;
    // The position is copied first, so Remove does not depend on what Effect leaves in the item.
    const std::int32_t r = item->row;
    const std::int32_t c = item->col;
    if (item->type == TypeItem::ChangeBubble2 || group == GroupItem::Bubble || group == GroupItem::Dragon ||
        group == GroupItem::PoisonBubble || group == GroupItem::AddStepBubble ||
        group == GroupItem::BubbleAddBubble2 || group == GroupItem::GroupColorBubble) {
      item->Effect(false, 0);
      Remove(r, c, true);
      if (checkShoot) {
        if (Bunllet* bullet = shot::Bullet()) bullet->ShootSucces();
        checkShoot = false;
      }
    } else if (group == GroupItem::Cloudy) {
      // Clouds and dust are not popped by the rainbow; they turn into a bubble that stays in the
      // grid.
      SwitchItem(r, c, ConverCloudyToBubble(TypeItem::blue_1, false));
    } else if (group == GroupItem::Dust_Evils) {
      SwitchItem(r, c, MyMatth::ConverDustToBubble(item->type));
    }
  }
}

std::vector<TypeItem> Map::ListTypeNear(Vec2 cell) const {
  std::vector<TypeItem> kinds;
  for (const Item* item : GetListNear(cell)) {
    const GroupItem group = item->dataInfor.group;
    const bool change = item->type == TypeItem::ChangeBubble2;
    if (!(change || group == GroupItem::Bubble || group == GroupItem::DoubleBubble ||
          group == GroupItem::PoisonBubble || group == GroupItem::AddStepBubble))
      continue;
    if (MyMatth::IsInList(item->type, kinds)) continue;
    // A change bubble is entered under the colour it has now. Its own kind would be resolved to
    // None by MatchKind in the search that follows.
    kinds.push_back(change ? item->changeBubbleType : item->type);
  }
  return kinds;
}

// Works in two phases. Before the first wait it records every entry and takes the popping items
// out of the grid; after that it plays their effects in rings around the first item, one ring per
// wait. The list is taken by value because the routine outlives the call that started it.
eng::Routine Map::EffectListSimilar(std::vector<Item*> listSimilarBall) {
  if (listSimilarBall.empty()) co_return;
  struct Entry {
    ChosenCell cell;
    Item* item = nullptr;
    TypeItem kind = TypeItem::None;
    bool doubleBubble = false;
    bool stays = false;  // a gold cell that still absorbs hits, or a double bubble: left in the grid
    std::vector<ChosenCell> honey, cloud;
  };
  const std::int32_t firstRow = listSimilarBall.front()->row;
  const std::int32_t firstCol = listSimilarBall.front()->col;
  std::vector<Entry> entries;
  // Each honey or cloudy neighbour is claimed by the first matched item that touches it, so it is
  // converted once although several items border on it.
  std::set<const Item*> claimed;
  // An item covering several cells can be listed repeatedly; this set lets it be removed only
  // once.
  std::set<const Item*> taken;
  for (Item* item : listSimilarBall) {
    Entry e;
    e.cell = ChosenCell(item);
    e.item = item;
    e.kind = item->type;
    e.doubleBubble = item->dataInfor.group == GroupItem::DoubleBubble;
    if (e.doubleBubble) {
      // A double bubble is not removed. Its entry waits for its ring, where it turns into a normal
      // bubble, and it affects no honey or clouds.
      e.stays = true;
      entries.push_back(std::move(e));
      continue;
    }
    for (Item* near : GetListNear({item->row, item->col})) {
      if (claimed.count(near)) continue;
      if (near->dataInfor.group == GroupItem::Honey) {
        claimed.insert(near);
        // The matched colour is parked in type while dataInfor.type keeps the original kind. The
        // conversion further down needs both: the kind to choose the rule and the colour to choose
        // the result.
        near->type = item->type;
        e.honey.emplace_back(near);
      } else if (near->dataInfor.group == GroupItem::Cloudy) {
        claimed.insert(near);
        e.cloud.emplace_back(near);
      }
    }
    if (IsGold(item) && item->dataInfor.valueBad > 0) {
      // Each match takes one hit off a gold cell: from 3 it drops to 2, shows the new number and
      // stays, while from 1 it drops to 0 and is removed like the others.
      item->dataInfor.valueBad -= 1;
      if (item->dataInfor.valueBad > 0) {
        item->UpdateGoldBubbleGraphic(static_cast<int>(item->dataInfor.valueBad));
        e.stays = true;
      }
    }
    if (!e.stays && taken.insert(item).second && At(item->row, item->col) == item) {
      // Between leaving the grid and playing its effect the item is in no cell, so this list keeps
      // track of it; its ring takes it off again.
      listItemPreDeactive.push_back(item);
      // The top check is left out here and made when the item's ring comes up.
      Remove(item->row, item->col, false);
    }
    entries.push_back(std::move(e));
  }
  // No cell can be further from the first than the larger grid dimension less one, so this many
  // rings reach every entry. The routine waits through all of them, even after the last item has
  // popped.
  const std::int32_t rings = std::max(row, col);
  std::set<const Item*> popped;
  for (std::int32_t i = 0; i < rings; ++i) {
    for (Entry& e : entries) {
      // The larger of the row and column differences decides the ring. From a first item at (5,
      // 3), a cell at (3, 4) has max(2, 1) = 2 and pops after two waits.
      const std::int32_t distance = std::max(std::abs(e.cell.r - firstRow), std::abs(e.cell.c - firstCol));
      if (distance != i) continue;
      if (e.doubleBubble) {
        // The grid may have changed during the waits, so an item left in it is looked up again
        // before it is switched.
        if (Item* item = StillThere(*this, e.cell)) {
          shot::Particle(*item, item->dataInfor.type);
          SwitchItem(e.cell.r, e.cell.c, MyMatth::ConvertDoubleBubbleToNormal(item->dataInfor.type));
          CheckTop(e.cell.r, e.cell.c, false);
        }
        continue;
      }
      if (!e.stays) {
        Item* item = e.cell.item.Get();
        // The set keeps an item with several entries from playing its effect more than once.
        if (item && popped.insert(item).second) {
          item->Effect(false, 0);
          listItemPreDeactive.erase(std::remove(listItemPreDeactive.begin(), listItemPreDeactive.end(), item),
                                    listItemPreDeactive.end());
        }
        CheckTop(e.cell.r, e.cell.c, false);
      }
      // Honey and clouds change in the ring of the matched item that claimed them, so the
      // conversion spreads along with the pops.
      for (const ChosenCell& h : e.honey) {
        Item* cellItem = StillThere(*this, h);
        if (!cellItem) continue;
        TypeItem to;
        // The original kind picks the rule, and the colour stored in type is what most of the
        // rules convert. A RandomBubble ignores that colour and is resolved from its own kind.
        if (cellItem->dataInfor.type == TypeItem::HoneyRandom) {
          to = sprites ? MyMatth::ConverHoneyToBubble(cellItem->type, *sprites) : cellItem->type;
        } else if (cellItem->dataInfor.type == TypeItem::IceBuddyBubble) {
          to = MyMatth::ConvertIceBuddyToDragon(cellItem->type);
        } else if (cellItem->dataInfor.type == TypeItem::RandomBubble) {
          to = sprites ? MyMatth::ConverHoneyToBubble(TypeItem::RandomBubble, *sprites) : cellItem->type;
        } else {
          to = MyMatth::ConvertBubbleToIceToxin(cellItem->type);
        }
        SwitchItem(h.r, h.c, to);
      }
      for (const ChosenCell& cl : e.cloud)
        if (StillThere(*this, cl)) SwitchItem(cl.r, cl.c, GetTypeBubbuleCloudy());
    }
    co_await eng::Wait(GameDefine::DELAY_EFFECT_ITEM);
  }
}

void Map::ShowEffectNoMath(Item* item) {
  eng::GameObject* marker = effectNoMath.Get();
  if (!item) return;
  // Recorded before the marker is checked, so the choice is kept even when there is no marker
  // object to show.
  noMatchShown = item;
  if (!marker) return;
  marker->SetActive(true);
  // The marker is hung on the item's icon. Its local position and scale are reset afterwards, so
  // nothing from an earlier parent carries over.
  if (eng::GameObject* icon = item->icon.Get()) marker->transform().SetParent(icon);
  marker->transform().SetLocalPosition({0, 0, 0});
  marker->transform().SetLocalScale({1, 1, 1});
  StartRoutine(WaitOffEffect());
}

// The marker is looked up again after the wait, since it may have been destroyed in the meantime.
eng::Routine Map::WaitOffEffect() {
  co_await eng::Wait(NO_MATCH_SECONDS);
  if (eng::GameObject* marker = effectNoMath.Get()) marker->SetActive(false);
}

}  // namespace game
