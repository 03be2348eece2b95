#pragma once
// The start-up check of the pool, audio and item tables. It reports each problem once, as one warning
// line, and changes nothing: the game goes on with the tables' fallbacks (a pool row without a template is
// an empty pool, a type without an audio row or clip plays nothing).
#include <string>
#include <vector>

namespace game {

struct InputObj;
struct AudioTableobj;
struct ItemsData;

class FoundationDataCheck {
 public:
  // Checks the given tables against the registered templates and the clips under assets/Audio/: every
  // PoolItem but none has exactly one row naming a registered template; every TypeAudio has exactly one
  // row with a clip that exists; music tracks loop. Returns the problems found, in table order.
  static std::vector<std::string> Check(const std::vector<InputObj>& pools, const AudioTableobj& audio);
  // Every item row's sprite is drawn (in the sprite table or as an image); rows 0 and 1 exist.
  static void CheckItems(const std::vector<ItemsData>& items, std::vector<std::string>& problems);
  // Loads the pool, audio and item tables from assets/Data/ and checks each; a table that cannot be read
  // is one problem and the others are still checked.
  static std::vector<std::string> Run();
};

}  // namespace game
