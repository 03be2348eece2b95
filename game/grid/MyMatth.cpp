/*
 * Maps cell kinds to plain colours and back by arithmetic on the enum values, and holds the grid's
 * geometry and growth steps. Most colour families are rows of seven consecutive values, so a
 * form's colour is its offset in its row; the cloud, honey and dust kinds go through explicit
 * tables instead. The kind tests and conversions share those row starts, which ties the code to
 * the numbering of TypeItem. The growth steps move the caller's arrays out, update the GameDefine
 * bounds and then let one shared routine rebuild the arrays, in that order, because new cell
 * centres are computed from those bounds.
 */
#include "game/grid/MyMatth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Renderer.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/items/Item.h"

namespace game {

namespace {

// Width of every colour row, and the modulus that folds adjoining rows back onto 0 to 6.
constexpr std::int32_t PLAIN_COUNT = 7;

// First values of the colour rows; a member's plain colour is its value minus the row start.
constexpr std::int32_t D_START = 10;
constexpr std::int32_t POISON_START = 67;
// Inclusive end of three adjoining rows that start at 67, 74 and 81: 67 + 3 * 7 - 1 = 87.
// ConvertAddStepToNormal treats them as one block.
constexpr std::int32_t ADDSTEP5_END = 87;
constexpr std::int32_t DOUBLE_START = 89;
constexpr std::int32_t BAB2_START = 107;
constexpr std::int32_t C7B_START = 115;
// Must stay exactly PLAIN_COUNT after C7B_START: ConvertGroupColorBubbleToNormal covers both rows
// with a single modulo.
constexpr std::int32_t C3B_START = 122;

std::int32_t V(TypeItem t) { return static_cast<std::int32_t>(t); }
TypeItem T(std::int32_t v) { return static_cast<TypeItem>(v); }
bool InRow(TypeItem t, std::int32_t start) { return V(t) >= start && V(t) < start + PLAIN_COUNT; }

// The plain colour whose family holds `type`, or nullopt.
std::optional<TypeItem> FamilyOf(TypeItem type) {
  // The rows do not overlap, so at most one can match and their order in the loop is irrelevant.
  // For example 76 lies in the row starting at 74 and gives colour 2, while 88 falls between two
  // rows and gives nullopt unless the switch names it.
  const std::int32_t v = V(type);
  if (v >= 0 && v < PLAIN_COUNT) return type;
  for (std::int32_t start : {D_START, POISON_START, POISON_START + 7, POISON_START + 14, DOUBLE_START, BAB2_START,
                             C7B_START, C3B_START}) {
    if (InRow(type, start)) return T(v - start);
  }
  // The cloud kinds listed here are matched by name, not by offset. RandomCloudy is not among
  // them, so it has no colour of its own here.
  switch (type) {
    case TypeItem::BlueCloudy: return TypeItem::blue_1;
    case TypeItem::GreenCloudy: return TypeItem::green;
    case TypeItem::RedCloudy: return TypeItem::red;
    case TypeItem::PurpleCloudy: return TypeItem::purple_1;
    case TypeItem::YellowCloudy: return TypeItem::yellow;
    default: return std::nullopt;
  }
}

// The plain colour of a plain, D_ or BAB2_ form, or nullopt.
std::optional<TypeItem> PlainDragonOrBab2(TypeItem type) {
  // Covers just these three forms; callers first strip the poison, add-step and group rows. Double
  // bubbles and clouds therefore yield nullopt.
  if (MyMatth::IsNormalBubble(type)) return type;
  if (InRow(type, D_START)) return T(V(type) - D_START);
  if (InRow(type, BAB2_START)) return T(V(type) - BAB2_START);
  return std::nullopt;
}

// Rebuilds both arrays at row x col, placing old cell (oi, oj) at (oi + dr, oj + dc). The old
// arrays must be separate objects, since grid and pos are overwritten first, and GameDefine's
// bounds must already be updated, since LayoutPos reads them for the new cells.
void NewCellsLayout(std::int32_t row, std::int32_t col, ItemGrid& grid, PosGrid& pos, float fixMapX, float mapY,
                    const ItemGrid& oldGrid, const PosGrid& oldPos, std::int32_t dr, std::int32_t dc) {
  grid.assign(row, std::vector<Item*>(col, nullptr));
  pos.assign(row, std::vector<eng::Vec2>(col));
  for (std::int32_t i = 0; i < row; ++i) {
    for (std::int32_t j = 0; j < col; ++j) {
      const std::int32_t oi = i - dr;
      const std::int32_t oj = j - dc;
      // Each row's own length is checked, so uneven old rows are accepted. Only oldGrid is tested,
      // so oldPos must have the same shape.
      const bool old = oi >= 0 && oi < static_cast<std::int32_t>(oldGrid.size()) && oj >= 0 &&
                       oj < static_cast<std::int32_t>(oldGrid[oi].size());
      if (old) {
        grid[i][j] = oldGrid[oi][oj];
        // The stored centre is copied rather than recomputed, so an existing cell does not move
        // even if its centre differs from the current layout.
        pos[i][j] = oldPos[oi][oj];
      } else {
        pos[i][j] = MyMatth::LayoutPos(i, j, fixMapX, mapY);
      }
    }
  }
  // With no shift every object keeps its indices, so there is nothing to rename.
  if (dr == 0 && dc == 0) return;
  // Find every main cell first and rename afterwards: a renamed object must not match again at one of the
  // other cells of its footprint.
  struct Move {
    Item* item;
    std::int32_t r, c;
  };
  // Example with dc = 1: a two-cell object with main cell (3,4) also fills (3,5). Renamed at once
  // to (3,5), it would match again when the scan reaches that cell and end up at (3,6).
  std::vector<Move> moves;
  for (std::size_t oi = 0; oi < oldGrid.size(); ++oi) {
    for (std::size_t oj = 0; oj < oldGrid[oi].size(); ++oj) {
      Item* item = oldGrid[oi][oj];
      const auto r = static_cast<std::int32_t>(oi), c = static_cast<std::int32_t>(oj);
      if (item != nullptr && item->IsMain(r, c)) moves.push_back({item, r + dr, c + dc});
    }
  }
  for (const Move& m : moves) {
    m.item->row = m.r;
    m.item->col = m.c;
  }
}

}  // namespace

bool MyMatth::IsInList(const Item* item, const std::vector<Item*>& list) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool MyMatth::IsInList(Vec2 cell, const std::vector<Vec2>& list) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

bool MyMatth::IsInList(TypeItem type, const std::vector<TypeItem>& list) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

bool MyMatth::IsNormalBubble(TypeItem type) { return V(type) >= 0 && V(type) < PLAIN_COUNT; }

// Map::CheckItemInsertTransform gives up when one of these is next to the landed bubble, before it
// pops anything or lets a Dracula act, so adding a kind here also changes that reaction.
bool MyMatth::IsSpecial(TypeItem type) {
  switch (type) {
    case TypeItem::EggBomb:
    case TypeItem::Bomb:
    case TypeItem::Bomb_2:
    case TypeItem::ColorBomb:
    case TypeItem::Rainbow:
    case TypeItem::Meteor:
    case TypeItem::StarBubble: return true;
    default: return false;
  }
}

bool MyMatth::IsBreak(TypeItem type) { return type == TypeItem::colorless || type == TypeItem::Dragon_small; }
bool MyMatth::IsDoubleBubble(TypeItem type) { return InRow(type, DOUBLE_START); }
bool MyMatth::IsGroup7ColorBubbles(TypeItem type) { return InRow(type, C7B_START); }
bool MyMatth::IsGroup3ColorBubbles(TypeItem type) { return InRow(type, C3B_START); }

bool MyMatth::IsSameType(TypeItem a, TypeItem b) {
  if (a == b) return true;
  const bool aLava = a == TypeItem::Lava_Broken || a == TypeItem::Lava_Broken_Hit;
  const bool bLava = b == TypeItem::Lava_Broken || b == TypeItem::Lava_Broken_Hit;
  return aLava && bLava;
}

// The colour argument must already be plain: passing 12 for both arguments gives false, although
// 12 is a form of colour 2.
bool MyMatth::IsBubbleColor(TypeItem colour, TypeItem type) {
  if (!IsNormalBubble(colour)) return false;
  const auto family = FamilyOf(type);
  return family && *family == colour;
}

// Two different kinds match through a shared family: 12 and 69 are both forms of colour 2. Kinds
// without a family match only themselves, so a missing row in FamilyOf would stop its bubbles from
// joining clusters.
bool MyMatth::IsSimilarBubble(TypeItem a, TypeItem b) {
  if (a == b) return true;
  for (TypeItem colour : {TypeItem::blue_1, TypeItem::blue_2, TypeItem::red, TypeItem::green, TypeItem::yellow,
                          TypeItem::purple_1, TypeItem::purple_2}) {
    if (IsBubbleColor(colour, a) && IsBubbleColor(colour, b)) return true;
  }
  return false;
}

TypeItem MyMatth::ConvertDragonColorToNormal(TypeItem type) {
  return InRow(type, D_START) ? T(V(type) - D_START) : type;
}

TypeItem MyMatth::ConvertAddStepToNormal(TypeItem type) {
  // The modulo folds the three rows together: 75 - 67 = 8, and 8 % 7 = 1, so 75 becomes colour 1.
  return V(type) >= POISON_START && V(type) <= ADDSTEP5_END ? T((V(type) - POISON_START) % PLAIN_COUNT) : type;
}

TypeItem MyMatth::ConvertDoubleBubbleToNormal(TypeItem type) {
  return InRow(type, DOUBLE_START) ? T(V(type) - DOUBLE_START) : type;
}

TypeItem MyMatth::ConvertBAB2ToNormal(TypeItem type) {
  return InRow(type, BAB2_START) ? T(V(type) - BAB2_START) : type;
}

TypeItem MyMatth::ConvertGroupColorBubbleToNormal(TypeItem type) {
  // Works for both group sizes because their rows adjoin: 124 - 115 = 9, and 9 % 7 = 2.
  return V(type) >= C7B_START && V(type) < C3B_START + PLAIN_COUNT ? T((V(type) - C7B_START) % PLAIN_COUNT) : type;
}

TypeItem MyMatth::ConverDustToBubble(TypeItem type) {
  switch (type) {
    case TypeItem::Dust_Evils_Red: return TypeItem::red;
    case TypeItem::Dust_Evils_Blue: return TypeItem::blue_1;
    case TypeItem::Dust_Evils_Green: return TypeItem::green;
    case TypeItem::Dust_Evils_Purple: return TypeItem::purple_1;
    case TypeItem::Dust_Evils_Yellow: return TypeItem::yellow;
    default: return type;
  }
}

// Five of the seven plain colours have a dust form; blue_2 and purple_2 come back unchanged, so a
// caller cannot assume that the result is a dust kind.
TypeItem MyMatth::ConverBubbleToDust(TypeItem type) {
  switch (type) {
    case TypeItem::blue_1: return TypeItem::Dust_Evils_Blue;
    case TypeItem::green: return TypeItem::Dust_Evils_Green;
    case TypeItem::red: return TypeItem::Dust_Evils_Red;
    case TypeItem::purple_1: return TypeItem::Dust_Evils_Purple;
    case TypeItem::yellow: return TypeItem::Dust_Evils_Yellow;
    default: return type;
  }
}

// Group, poison, add-step and dragon forms are reduced to their plain colour first and then leave
// through the default branch. Double and BAB2 forms are not reduced. The two random kinds return
// whatever the registry picks, with no further conversion.
TypeItem MyMatth::ConverHoneyToBubble(TypeItem type, SpriteManager& sprites) {
  type = ConvertGroupColorBubbleToNormal(ConvertAddStepToNormal(type));
  type = ConvertDragonColorToNormal(type);
  switch (type) {
    case TypeItem::HoneyBlue: return TypeItem::blue_1;
    case TypeItem::HoneyGreen: return TypeItem::green;
    case TypeItem::HoneyPurple: return TypeItem::purple_1;
    case TypeItem::HoneyRed: return TypeItem::red;
    case TypeItem::HoneyYellow: return TypeItem::yellow;
    case TypeItem::HoneyRandom: return sprites.GetRandType();
    case TypeItem::RandomBubble: return sprites.GetRandSpecialType();
    default: return type;
  }
}

// Goes by way of the plain colour: 124 reduces to 2 and becomes 69, as does the BAB2 form 109. A
// kind already in the first poison row maps to itself.
TypeItem MyMatth::ConvertBubbleToIceToxin(TypeItem type) {
  type = ConvertGroupColorBubbleToNormal(ConvertAddStepToNormal(type));
  const auto plain = PlainDragonOrBab2(type);
  return plain ? T(POISON_START + V(*plain)) : type;
}

// Same path as ConvertBubbleToIceToxin but into the D_ row, so 109 becomes 2 and then 12.
TypeItem MyMatth::ConvertIceBuddyToDragon(TypeItem type) {
  type = ConvertGroupColorBubbleToNormal(ConvertAddStepToNormal(type));
  const auto plain = PlainDragonOrBab2(type);
  return plain ? T(D_START + V(*plain)) : type;
}

TypeItem MyMatth::ConvertNormalToGroupBubble(TypeItem type, std::int32_t groupNum) {
  if (!IsNormalBubble(type)) return type;
  // Any group size other than 3 selects the seven-cell row: colour 4 gives 126 for 3 and 119
  // otherwise.
  return T((groupNum == 3 ? C3B_START : C7B_START) + V(type));
}

// Works in two passes: the colours present are collected before any code is rewritten, so a
// freshly drawn colour cannot influence later draws. The numbers are level codes, not TypeItem
// values: plain colours run from 1 to 7 here, not from 0 to 6.
std::vector<std::vector<std::int32_t>>& MyMatth::ConverRandomColor(std::vector<std::vector<std::int32_t>>& bubbles,
                                                                  std::int32_t row, std::int32_t col) {
  const std::int32_t rows = std::min<std::int32_t>(row, static_cast<std::int32_t>(bubbles.size()));
  auto cols = [&](std::int32_t i) { return std::min<std::int32_t>(col, static_cast<std::int32_t>(bubbles[i].size())); };

  std::vector<std::int32_t> present;
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < cols(i); ++j) {
      const std::int32_t code = bubbles[i][j];
      std::int32_t colour = 0;
      if (code >= 1 && code <= 7) colour = code;
      else if (code == 10) colour = 7;
      else if (code >= 11 && code <= 16) colour = code - 10;
      // Each colour is stored once, so a colour filling half the level is drawn no more often than
      // one seen in a single cell.
      if (colour != 0 && std::find(present.begin(), present.end(), colour) == present.end()) present.push_back(colour);
    }
  }

  eng::Random& random = eng::Random::Global();
  // Runs even when the level has no 171, so it still advances the global random sequence. It also
  // keeps the list non-empty for the draw below.
  if (present.empty()) {
    std::vector<std::int32_t> candidates = {1, 2, 3, 4, 5, 6, 7};
    const int n = random.RangeInt(3, 6);
    for (int k = 0; k < n; ++k) {
      const int pick = random.RangeInt(0, static_cast<int>(candidates.size()));
      present.push_back(candidates[pick]);
      // Removing the pick from the candidates is what keeps the chosen colours distinct.
      candidates.erase(candidates.begin() + pick);
    }
  }

  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < cols(i); ++j) {
      std::int32_t& code = bubbles[i][j];
      if (code == 135) code = 131;
      else if (code == 136) code = 128;
      else if (code == 171) code = present[random.RangeInt(0, static_cast<int>(present.size()))];
    }
  }
  return bubbles;
}

std::vector<Vec2> MyMatth::GetRef(TypeItem type, std::int32_t r, std::int32_t c) {
  // Odd rows sit half a cell further right, so the second diagonal neighbour is at c + 1 there and
  // at c - 1 in even rows. TriangleWall2 at (4,5) adds (5,5) and (5,4); at (3,5) it adds (4,5) and
  // (4,6).
  const std::int32_t s = (r & 1) != 0 ? 1 : -1;
  switch (type) {
    case TypeItem::Ice2:
    case TypeItem::Stone2: return {Vec2(r, c + 1)};
    case TypeItem::Ice3:
    case TypeItem::Stone3: return {Vec2(r, c - 1), Vec2(r, c + 1)};
    case TypeItem::AnimalAir3:
    case TypeItem::TriangleWall1: return {Vec2(r - 1, c), Vec2(r - 1, c + s)};
    case TypeItem::TriangleWall2:
    case TypeItem::Power_Flower:
    case TypeItem::Dragon_small_3:
    case TypeItem::Ice3Bubble: return {Vec2(r + 1, c), Vec2(r + 1, c + s)};
    case TypeItem::AnimalAir6:
    case TypeItem::Dragon_small_7:
    case TypeItem::Ice7Bubble: break;
    default:
      if (IsGroup3ColorBubbles(type)) return {Vec2(r + 1, c), Vec2(r + 1, c + s)};
      if (!IsGroup7ColorBubbles(type)) return {};
      break;
  }
  // Seven-cell kinds take all six neighbours, in the order of lR. From the even-row cell (4,5)
  // they are (5,4), (5,5), (4,4), (4,6), (3,4) and (3,5).
  const auto& lc = (r & 1) != 0 ? lC2 : lC1;
  std::vector<Vec2> cells;
  cells.reserve(6);
  for (std::size_t k = 0; k < lR.size(); ++k) cells.emplace_back(r + lR[k], c + lc[k]);
  return cells;
}

std::optional<std::array<eng::Vec2, 3>> MyMatth::EdgeOfTriangle(TypeItem type) {
  const float radius = GameDefine::TRIANGLE_RADIUS;
  // cos 30 degrees and sin 30 degrees: the corners 120 degrees either side of the apex.
  const float dx = radius * 0.8660254f;
  const float dy = radius * 0.5f;
  // y grows upwards while row numbers grow downwards. This wall's main cell is its lowest, so the
  // apex points down; TriangleWall2 has its main cell on top and points up.
  if (type == TypeItem::TriangleWall1) {
    return std::array<eng::Vec2, 3>{eng::Vec2(0, -radius), eng::Vec2(-dx, dy), eng::Vec2(dx, dy)};
  }
  if (type == TypeItem::TriangleWall2) {
    return std::array<eng::Vec2, 3>{eng::Vec2(-dx, -dy), eng::Vec2(0, radius), eng::Vec2(dx, -dy)};
  }
  return std::nullopt;
}

eng::Vec2 MyMatth::GetLineIntersect(TypeItem /*type*/, const std::array<eng::Vec2, 3>& edge,
                                    const std::array<eng::Vec2, 3>& /*midles*/, eng::Vec2 /*direct*/,
                                    eng::Vec2 center) {
  const eng::Vec2 k0 = edge[0], k1 = edge[1], k2 = edge[2];
  // Squared lengths are enough for a comparison. The returned edge is not normalised: for a
  // TriangleWall2 of radius 1 and a centre at (0,-2), the bottom edge wins with 2.25 against 5.25
  // and the result is about (-1.73, 0).
  const float da = ((k0 + k2) * 0.5f - center).SqrLength();
  const float db = ((k2 + k1) * 0.5f - center).SqrLength();
  const float dc = ((k1 + k0) * 0.5f - center).SqrLength();
  if (da <= db && da <= dc) return k0 - k2;
  if (db <= da && db <= dc) return k2 - k1;
  return k1 - k0;
}

// Even rows start half a unit in and odd rows a full unit, which staggers the grid. With zero
// offsets, cell (2,3) lies at x = 3.5 - MAP_LEFT and y = MAP_TOP - 2 * ROW_HEIGHT.
eng::Vec2 MyMatth::LayoutPos(std::int32_t i, std::int32_t j, float fixMapX, float mapY) {
  const float h = (i & 1) != 0 ? 1.0f : 0.5f;
  return {static_cast<float>(j) + h + fixMapX - GameDefine::MAP_LEFT,
          GameDefine::MAP_TOP - mapY - GameDefine::ROW_HEIGHT * static_cast<float>(i)};
}

void MyMatth::AddBottomRow(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                           float mapY) {
  const ItemGrid oldGrid = std::move(grid);
  const PosGrid oldPos = std::move(LocalPos);
  row += 1;
  GameDefine::ROW = row;
  NewCellsLayout(row, col, grid, LocalPos, fixMapX, mapY, oldGrid, oldPos, 0, 0);
}

// Two rows are added so that each old row keeps its parity; a shift by one would swap the stagger
// and break the footprints from GetRef.
void MyMatth::Add2TopRow(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX) {
  const ItemGrid oldGrid = std::move(grid);
  const PosGrid oldPos = std::move(LocalPos);
  row += 2;
  GameDefine::ROW = row;
  // Raising the top by two rows cancels the index shift: old row i is now i + 2 and still lies at
  // the same height. It has to happen before the new cells are laid out.
  GameDefine::MAP_TOP += 2.0f * GameDefine::ROW_HEIGHT;
  // Only the rotating mode grows on top, and it never scrolls.
  NewCellsLayout(row, col, grid, LocalPos, fixMapX, 0.0f, oldGrid, oldPos, 2, 0);
}

void MyMatth::AddRightCol(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                          float mapY) {
  const ItemGrid oldGrid = std::move(grid);
  const PosGrid oldPos = std::move(LocalPos);
  col += 1;
  GameDefine::COL = col;
  NewCellsLayout(row, col, grid, LocalPos, fixMapX, mapY, oldGrid, oldPos, 0, 0);
}

void MyMatth::AddLeftCol(std::int32_t& row, std::int32_t& col, ItemGrid& grid, PosGrid& LocalPos, float fixMapX,
                         float mapY) {
  const ItemGrid oldGrid = std::move(grid);
  const PosGrid oldPos = std::move(LocalPos);
  col += 1;
  GameDefine::COL = col;
  // Offsets the column shift in the same way: x = j + h - MAP_LEFT is unchanged when both j and
  // MAP_LEFT grow by one.
  GameDefine::MAP_LEFT += 1.0f;
  NewCellsLayout(row, col, grid, LocalPos, fixMapX, mapY, oldGrid, oldPos, 0, 1);
}

void MyMatth::SetLayer(eng::GameObject* object, std::int32_t order) {
  if (object == nullptr) return;
  if (auto* renderer = object->GetComponent<eng::Renderer>()) renderer->SetSortingOrder(order);
}

void MyMatth::SetLayerGroup(eng::GameObject* object, std::int32_t order) {
  if (object == nullptr) return;
  SetLayer(object, order);
  // Parent and children share one value, so this order does not decide which of them is drawn in
  // front.
  for (eng::GameObject* child : object->transform().Children()) SetLayer(child, order);
}

}  // namespace game
