#pragma once
// Registers with eng::Templates the templates named by the pool table (assets/Data/pools.json, its
// "templates" object): the plain pooled objects (a sprite, or a world-space label) and the cell template
// (a root carrying an Item, with an "Icon" child carrying the sprite renderer). Each entry's designer values
// (sprite, sorting layer and order, scale, font size) come from the table and are read once here.
#include <string_view>

namespace game {

class PoolTemplates {
 public:
  // Registers every entry of the resource's "templates" object. Returns the number registered; a missing
  // or broken resource logs one error line and registers nothing. Registering again replaces the factories.
  static int Register(std::string_view resource = "Data/pools");
};

}  // namespace game
