#pragma once
// The grid's two cell arrays, indexed [row][column]: the cell objects (null for an empty cell; a multi-cell
// object appears in every cell of its footprint) and the cell centres in the grid object's local frame.
// The arrays hold no ownership: cell objects belong to the cell pool and outlive the grid within a scene.
#include <vector>

#include "engine/core/Vec.h"

namespace game {

class Item;

using ItemGrid = std::vector<std::vector<Item*>>;
using PosGrid = std::vector<std::vector<eng::Vec2>>;
// Search marks of the cluster and anchor floods, [row][column]; 1 marks a cell.
using BoolGrid = std::vector<std::vector<char>>;

}  // namespace game
