// The obstacles that change between shots: plaster counts down and spreads, time poison takes moves,
// creators add a bubble next to themselves, colour changers and group colour bubbles take a colour still on
// the board; the add-two bubbles' pop; and the pickers that effects use to choose cells or colours.
#include <algorithm>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/scene/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/foundation/EffectControl.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/grid/ShotServices.h"
#include "game/items/CreateBubbleCtr.h"
#include "game/items/Item.h"
#include "game/play/Gun.h"

namespace game {
namespace {

// A time poison that reaches 0 takes this many moves and starts again from it.
constexpr std::int32_t POISON_MOVES = GameDefine::BUBBLE_TIME_POISON_VALUE;
// Seconds the poison label shows 0 before it shows the restarted counter.
constexpr float POISON_LABEL_BACK = 1.5f;
// The creator's new bubble: hidden, then it grows out of the creator and slides into its cell.
constexpr float SPAWN_SHOW_AFTER = 0.35f;
// Growing and sliding start together, so the icon reaches full size 0.15 seconds before it
// arrives.
constexpr float SPAWN_GROW_SECONDS = 0.35f;
constexpr float SPAWN_MOVE_SECONDS = 0.5f;
constexpr float SPAWN_START_SCALE = 0.5f;
// Depth the icon keeps while it slides; it drops to 0 on arrival.
constexpr float ICON_FRONT_Z = -0.5f;
// The add-two bubbles come down from below the screen into their cells.
constexpr float ADD_TWO_START_Y = -10.0f;
// The bubble is on the grid from the start; this wait and the slide after it concern its icon
// alone.
constexpr float ADD_TWO_AFTER = 0.35f;
constexpr float ADD_TWO_MOVE_SECONDS = 0.5f;
constexpr float UFO_BACK_AFTER = 0.5f;
// Rows above the lowest occupied row that the cell pickers reach.
constexpr std::int32_t LOWER_ROWS = 8;
// The lowest row itself is excluded: with the lowest at 10, rows 3 to 9 are searched.
constexpr std::int32_t BOSS_ROWS = 7;
constexpr std::size_t BOSS_TARGETS = 5;
constexpr std::size_t FLOWER_DRAWS = 3;

// The list must not be empty, and the index counts on RangeInt leaving out its upper bound.
template <class T>
const T& Pick(const std::vector<T>& list) {
  return list[static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(list.size())))];
}

void ShowCounter(Item& item) {
  if (eng::TextLabel* label = item.textMesh.Get()) label->text = Item::CounterText(item.dataInfor.valueBad, false);
}

// Null when there is no pool, so callers must be able to go on without the effect.
eng::GameObject* TakePooled(PoolItem kind) { return PoolObj::main ? PoolObj::main->GetObj(kind) : nullptr; }

void ReturnPooled(const eng::UseRef<eng::GameObject>& ref) {
  if (eng::GameObject* obj = ref.Get()) EffectControl::SetObj(obj);
}

}  // namespace

std::int32_t Map::WindowTop() const { return std::max(0, minRow - GameDefine::MAX_BOTTOM_ROW); }

// Once the window has moved off row 0, its top row no longer counts: with a top of 4, row 4 fails
// and row 5 passes. With a top of 0, row 0 passes as well.
bool Map::InCountingWindow(std::int32_t r) const {
  const std::int32_t top = WindowTop();
  return top == 0 || r > top;
}

// Reads the tallies in bubbleManager, not the grid, so the answer is as fresh as the last
// CheckLiveBubbule. An empty result means no colour is left, and callers must check for it before
// Pick.
std::vector<TypeItem> Map::LiveColours() const {
  static const std::vector<TypeItem> ORDER{TypeItem::blue_1,   TypeItem::blue_2, TypeItem::green, TypeItem::purple_1,
                                           TypeItem::purple_2, TypeItem::red,    TypeItem::yellow};
  const std::vector<TypeItem>& order = sprites && !sprites->listBubble.empty() ? sprites->listBubble : ORDER;
  std::vector<TypeItem> live;
  for (TypeItem colour : order) {
    const auto it = bubbleManager.find(colour);
    if (it != bubbleManager.end() && it->second > 0) live.push_back(colour);
  }
  return live;
}

bool Map::CanTakeSpread(const Item& item) const {
  // Multi-cell items and caged or free creatures keep their kind: a plaster or lava cell on one would cover
  // only its main cell and strand the rest of its footprint or the creature it holds.
  return item.dataInfor.size == 1 && item.dataInfor.group != GroupItem::Air &&
         MyMatth::GetRef(item.type, item.row, item.col).empty();
}

// Each pass takes one from every running counter. A plaster that reaches 0 tries once to turn a
// cell of the row below into plaster.
void Map::UpdatePlasterBubbles() {
  // Plaster that spreads during this pass is counted from the next pass on.
  const std::vector<Item*> pass = listPlasterBubbles;
  for (Item* plaster : pass) {
    // An earlier spread in this pass may have changed or replaced a listed item, so its kind and
    // its place are checked again.
    if (plaster->type != TypeItem::PlasterBubble || At(plaster->row, plaster->col) != plaster) continue;
    // A plaster already at 0 has had its turn and doesn't spread again.
    if (plaster->dataInfor.valueBad <= 0) continue;
    plaster->dataInfor.valueBad -= 1;
    if (plaster->dataInfor.valueBad > 0) {
      ShowCounter(*plaster);
      continue;
    }
    // The counter display goes even when no cell below can take the spread.
    plaster->RemoveChild();
    plaster->textMesh.Reset();
    const std::int32_t r = plaster->row;
    const std::int32_t c = plaster->col;
    if (r + 1 >= row) continue;
    const bool even = r % 2 == 0;
    // The lower left cell is tried first, then the lower right if the first is empty or stone.
    // From (4, 3) that is (5, 2), then (5, 3); from the odd row cell (3, 3) it is (4, 3), then (4,
    // 4).
    std::int32_t targetCol = even ? c - 1 : c;
    const Item* lowerLeft = At(r + 1, targetCol);
    if (lowerLeft == nullptr || lowerLeft->dataInfor.group == GroupItem::Stone) targetCol = even ? c : c + 1;
    Item* target = At(r + 1, targetCol);
    if (target == nullptr || !CanTakeSpread(*target)) continue;
    shot::Play(TypeAudio::plaster_bubble);
    SwitchItem(r + 1, targetCol, TypeItem::PlasterBubble);
  }
}

// Lowers the counter of each poison in the window; one that reaches 0 takes moves from the player
// and restarts.
void Map::UpdateTimePoisonBubbles() {
  if (listTimePoisonBubbles.empty()) return;
  const std::vector<Item*> pass = listTimePoisonBubbles;
  // Counted before any counter changes, because each launcher call gets the combined loss to show.
  // Two poisons at 1 give twice POISON_MOVES, while each call still passes its own POISON_MOVES.
  std::int32_t reaching = 0;
  for (const Item* poison : pass)
    if (InCountingWindow(poison->row) && poison->dataInfor.valueBad == 1.0f) ++reaching;
  const std::int32_t showValue = POISON_MOVES * reaching;
  for (Item* poison : pass) {
    if (!InCountingWindow(poison->row) || poison->dataInfor.valueBad <= 0) continue;
    poison->dataInfor.valueBad -= 1;
    ShowCounter(*poison);
    if (poison->dataInfor.valueBad > 0) continue;
    if (Gun* gun = shot::Launcher()) {
      gun->UpdateMoveByTimePoison(poison, POISON_MOVES, showValue);
    } else {
      // With no launcher the moves are taken directly, stopping at 0.
      GameDefine::NUMBER_SHOTS = std::max(0, GameDefine::NUMBER_SHOTS - POISON_MOVES);
    }
    // The counter restarts at once while the label still reads 0. The delayed call then shows
    // whatever the counter holds by that time.
    poison->dataInfor.valueBad = static_cast<float>(POISON_MOVES);
    const eng::UseRef<Item> ref(poison);
    // The item may be gone or have become another kind during the wait, so both are checked before
    // its label is touched.
    eng::DelayedCalls::After(POISON_LABEL_BACK, [ref] {
      if (Item* p = ref.Get(); p && p->type == TypeItem::TimePoisonBubble) ShowCounter(*p);
    });
  }
}

// Gives each creator in the window one bubble of a random live colour in a free cell near it. The
// colours are read once, from the existing tallies, so bubbles added here don't alter the choice
// for later creators.
void Map::UpdateCreateBubbles() {
  if (listCreateBubbleBubbles.empty() || sprites == nullptr) return;
  const std::vector<TypeItem> live = LiveColours();
  const std::vector<Item*> pass = listCreateBubbleBubbles;
  for (Item* creator : pass) {
    if (live.empty() || !InCountingWindow(creator->row)) continue;
    const TypeItem colour = Pick(live);
    std::optional<Vec2> free;
    GetFreeGrid({creator->row, creator->col}, free);
    // A creator with no free cell sits this pass out.
    if (!free) continue;
    if (!InsertWithReturn(free->R, free->C, sprites->GetID(colour), true, true)) continue;
    Item* bubble = At(free->R, free->C);
    if (bubble == nullptr) continue;
    AnimateSpawn(*creator, *bubble);
  }
}

// Purely visual: the bubble already holds its cell, and its icon is moved back to the creator to
// travel from there.
void Map::AnimateSpawn(Item& creator, Item& bubble) {
  eng::GameObject* icon = bubble.icon.Get();
  if (icon == nullptr) return;
  const eng::Vec2 from = creator.Pos();
  icon->SetActive(false);
  icon->transform().SetPosition({from.x, from.y, ICON_FRONT_Z});
  icon->transform().SetLocalScale({SPAWN_START_SCALE, SPAWN_START_SCALE, 1});
  if (CreateBubbleCtr* ctr = creator.createBubbleCtr.Get()) ctr->PlaySpawnAnimation();
  eng::GameObject* effect = TakePooled(PoolItem::SpawnBubbleEff);
  if (effect != nullptr) {
    effect->transform().SetParent(&creator.gameObject(), false);
    effect->transform().SetLocalPosition({0, 0, 0});
  }
  // Both calls run later, when the bubble or the effect may be gone, so they hold references and
  // not raw pointers.
  const eng::UseRef<Item> bubbleRef(&bubble);
  const eng::UseRef<eng::GameObject> effectRef(effect);
  eng::DelayedCalls::After(SPAWN_SHOW_AFTER, [bubbleRef, effectRef] {
    Item* b = bubbleRef.Get();
    eng::GameObject* i = b ? b->icon.Get() : nullptr;
    // The bubble went away during the wait; the effect must still be handed back here, since the
    // slide that would return it never starts.
    if (i == nullptr) {
      ReturnPooled(effectRef);
      return;
    }
    i->SetActive(true);
    eng::Tween::Scale(i, 1.0f, SPAWN_GROW_SECONDS);
    const eng::Ref<eng::GameObject> iconRef(i);
    // The local origin is the bubble's own cell, so this slides the icon home from the creator.
    eng::Tween::MoveLocal(i, {0, 0, ICON_FRONT_Z}, SPAWN_MOVE_SECONDS)
        .SetEase(eng::Ease::OutQuad)
        .OnComplete([iconRef, effectRef] {
          if (eng::GameObject* at = iconRef.Get()) at->transform().SetLocalPosition({0, 0, 0});
          ReturnPooled(effectRef);
        });
  });
}

void Map::UpdateChangeBubble2Color() {
  if (listChangeBubble2s.empty()) return;
  // LiveColours reads stored tallies, so without this recount an item could take a colour that has
  // just left the board.
  CheckLiveBubbule();
  const std::vector<TypeItem> live = LiveColours();
  // Walks a copy, so a change that edits the member list can't upset the loop.
  for (Item* item : std::vector<Item*>(listChangeBubble2s)) item->ChangeToRandomColor(live);
}

void Map::UpdateGroupBubbleColor() {
  if (listGroupColorBubbles.empty()) return;
  CheckLiveBubbule();
  const std::vector<TypeItem> live = LiveColours();
  for (Item* item : std::vector<Item*>(listGroupColorBubbles)) item->ChangeGroupBubbleToRandomColor(live);
}

void Map::AddTwoRandomBubble() {
  const std::vector<TypeItem> live = LiveColours();
  // At least two columns are needed, because the draw below leaves out the last one and would have
  // an empty range with one.
  if (live.empty() || sprites == nullptr || col < 2) return;
  for (int n = 0; n < 2; ++n) {
    const TypeItem colour = Pick(live);
    const std::int32_t c = eng::Random::Global().RangeInt(0, col - 1);
    // The cell just under the column's lowest bubble. An empty column gives -1 + 1 = 0, the top
    // row.
    const std::int32_t r = GetLastRowHaveBubbleAtCol(c) + 1;
    const bool placed = InsertWithReturn(r, c, sprites->GetID(colour), true, true);
    if (GameManager::modeGame != GameManager::ModGame::Piggy_Middle) CheckSpace();
    // Runs even when the insert failed, and before the next draw, so the second bubble meets a
    // grid that is already up to date.
    CheckExtendGrid();
    if (!placed) continue;
    Item* bubble = At(r, c);
    eng::GameObject* icon = bubble ? bubble->icon.Get() : nullptr;
    if (icon == nullptr) continue;
    const eng::Vec3 at = icon->transform().Position();
    // Only the height changes, so the icon rises straight up into its column.
    icon->transform().SetPosition({at.x, ADD_TWO_START_Y, at.z});
    const eng::UseRef<Item> ref(bubble);
    eng::DelayedCalls::After(ADD_TWO_AFTER, [ref] {
      Item* b = ref.Get();
      eng::GameObject* i = b ? b->icon.Get() : nullptr;
      if (i == nullptr) return;
      // The UFO is optional; the bubble slides in whether or not the pool has one.
      if (eng::GameObject* ufo = TakePooled(PoolItem::UfoEffect)) {
        const eng::Vec2 p = b->Pos();
        ufo->transform().SetPosition({p.x, p.y, 0});
        const eng::UseRef<eng::GameObject> ufoRef(ufo);
        eng::DelayedCalls::After(UFO_BACK_AFTER, [ufoRef] { ReturnPooled(ufoRef); });
      }
      eng::Tween::MoveLocal(i, {0, 0, 0}, ADD_TWO_MOVE_SECONDS).SetEase(eng::Ease::OutQuad);
    });
  }
}

// Both ends are inclusive and clamped to the grid, so a range wholly outside it gives an empty
// list.
std::vector<Item*> Map::PlainBubblesInRows(std::int32_t from, std::int32_t to) const {
  std::vector<Item*> cells;
  for (std::int32_t i = std::max(0, from); i <= std::min(to, row - 1); ++i)
    for (std::int32_t j = 0; j < col; ++j)
      if (Item* item = grid[i][j]; item && item->dataInfor.group == GroupItem::Bubble) cells.push_back(item);
  return cells;
}

// Each kind appears once, in the order first met from the top row down.
std::vector<TypeItem> Map::PlainKindsInRows(std::int32_t from, std::int32_t to) const {
  std::vector<TypeItem> kinds;
  for (const Item* item : PlainBubblesInRows(from, to))
    if (std::find(kinds.begin(), kinds.end(), item->type) == kinds.end()) kinds.push_back(item->type);
  return kinds;
}

// The window's top row is included here, unlike in InCountingWindow.
std::vector<TypeItem> Map::GetTypeBubbleInMap() const { return PlainKindsInRows(WindowTop(), minRow); }

// With minRow 12 the search starts at row 4; in Piggy_Middle it covers the grid from row 0.
std::int32_t Map::LowerRowsStart() const {
  if (GameManager::modeGame == GameManager::ModGame::Piggy_Middle) return 0;
  return std::max(0, minRow - LOWER_ROWS);
}

// Draws with replacement, so the same bubble can come up more than once: a single candidate is
// returned three times. Callers get either three entries or none.
std::vector<Item*> Map::GetListRandItem() const {
  const std::vector<Item*> candidates = PlainBubblesInRows(LowerRowsStart(), row - 1);
  std::vector<Item*> drawn;
  if (candidates.empty()) return drawn;
  for (std::size_t n = 0; n < FLOWER_DRAWS; ++n) drawn.push_back(Pick(candidates));
  return drawn;
}

// Picks up to five different plain bubbles from the rows just above the lowest occupied one.
std::vector<Item*> Map::GetRandomBossShotBubbles() const {
  const std::int32_t lowest = LowestOccupiedRow();
  const std::int32_t from = std::max(0, lowest - BOSS_ROWS);
  std::vector<Item*> plain;
  Item* firstOccupied = nullptr;
  for (std::int32_t i = from; i < lowest && i < row; ++i)
    for (std::int32_t j = 0; j < col; ++j) {
      Item* item = grid[i][j];
      if (item == nullptr) continue;
      // Kept as a fallback target for when these rows hold items but no plain bubble.
      if (firstOccupied == nullptr) firstOccupied = item;
      if (item->dataInfor.group == GroupItem::Bubble && std::find(plain.begin(), plain.end(), item) == plain.end())
        plain.push_back(item);
    }
  std::vector<Item*> chosen;
  while (!plain.empty() && chosen.size() < BOSS_TARGETS) {
    const auto at = static_cast<std::size_t>(eng::Random::Global().RangeInt(0, static_cast<int>(plain.size())));
    chosen.push_back(plain[at]);
    // Removing the drawn bubble keeps the picks distinct; with three candidates the loop ends
    // after three.
    plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The list stays empty only if the searched rows hold nothing, as when the lowest row is 0 and
  // no row is searched.
  if (chosen.empty() && firstOccupied != nullptr) chosen.push_back(firstOccupied);
  return chosen;
}

}  // namespace game
