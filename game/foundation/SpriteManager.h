#pragma once
// The gameplay scene's item-data registry: the designers' table of ItemsData rows (assets/Data/items.json),
// looked up by cell code and by kind, the particle-effect table built from the same rows, and the two random
// pickers that turn random cells into a colour or a special kind that fits the board.
//
// One per gameplay scene, filled once when it starts (Start runs Setup, then hands the effect table to the
// hub's effect player) and unchanged afterwards. GetData hands out a reference to the registry's row, valid
// until the next Setup (callers that keep a row copy it). A code or kind without a row is never the caller's
// error: the lookup logs and falls back.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/EffectType.h"
#include "game/foundation/ItemsData.h"
#include "game/items/GroupItem.h"
#include "game/items/TypeItem.h"

namespace game {

class Map;

class SpriteManager : public eng::Component {
 public:
  // Resource path of the designers' table.
  static constexpr std::string_view ITEMS_RESOURCE = "Data/items";

  // The scene's grid, read by the random pickers; not owned, lives as long as the scene. May be null, then
  // the pickers see no colour on the board.
  Map* map = nullptr;
  // Sorting order of a cell that the boss objective takes from the grid.
  static inline std::int32_t bossItemLayer = 1;
  // The designers' rows. Row 0 is the fallback record of codes without a row; row 1's layer is the fallback
  // sorting order. Filled by the scene (usually from LoadTable) before Start.
  std::vector<ItemsData> spriteData;
  // The seven plain colours in the fixed order blue_1, blue_2, green, purple_1, purple_2, red, yellow.
  std::vector<TypeItem> listBubble;
  // Sprite names by graphic level, set by the scene.
  std::vector<std::string> bogBubbleLevels;
  std::vector<std::string> goldBubbleLevels;
  std::vector<std::string> ice3BubbleLevels;
  std::vector<std::string> ice7BubbleLevels;
  std::vector<std::string> changeBubble2Sprs;
  // Sorting order of objects that fly over the interface.
  std::int32_t overUiLayer = 0;
  std::unordered_map<std::int32_t, ItemsData> data;
  std::map<TypeItem, ItemsData> typeData;

  // Reads a table resource: a JSON object whose "spriteData" array holds the rows in order. nullopt, with one
  // error line, when the resource is missing, not JSON, or a row cannot be read.
  static std::optional<std::vector<ItemsData>> LoadTable(std::string_view resource = ITEMS_RESOURCE);

  // Fills `data` and `typeData` from `spriteData`, builds the effect table and sets `listBubble`. A repeated
  // ID or type stops the filling at that row with an error line and returns false (the rows before it stay).
  bool Setup();
  // The effect table built by Setup, for the scene's effect player.
  const EffectTable& Effects() const { return effects_; }

  // The row of cell code `ID`; without one, logs "UnKnow ID : <ID>" and returns row 0.
  const ItemsData& GetData(std::int32_t ID) const;
  // The row of kind `type`; without one, logs "Bug Select new Bubble :<name>" and returns the blue_1 row.
  const ItemsData& GetData(TypeItem type) const;
  // The row's ID, 0 without a row.
  std::int32_t GetID(TypeItem type) const;
  // The row's group, Bubble without a row.
  GroupItem GetGroup(TypeItem type) const;
  // The row's rotation, 0 without a row.
  std::int32_t GetRotation(TypeItem type) const;
  // The layer of code `ID`'s row; without one, the layer of row 1.
  std::int32_t GetLayer(std::int32_t ID) const;

  // A plain colour present on the board (after the grid's recount), each with equal chance; blue_1 when
  // none is present. Draws from eng::Random::Global().
  TypeItem GetRandType();
  // The poison and add-step bubbles of each present colour, then Stone1, Bomb, Bomb_2 and EggBomb; one of
  // them with equal chance. Never empty.
  TypeItem GetRandSpecialType();

 protected:
  void Start() override;

 private:
  std::vector<TypeItem> PresentColours();
  // The row of `ID` / `type` in spriteData, null without one. Constant time: a level start looks up every cell.
  const ItemsData* FindId(std::int32_t ID) const;
  const ItemsData* FindType(TypeItem type) const;

  EffectTable effects_;
  // Index into spriteData by cell code and by kind value; NO_ROW where the table has no row. Built by Setup
  // from the same rows as `data` and `typeData`; keys past their end are looked up in those maps.
  static constexpr std::int32_t NO_ROW = -1;
  std::vector<std::int32_t> rowOfId_;
  std::vector<std::int32_t> rowOfType_;
};

}  // namespace game
