#pragma once
// Builds the legacy level grid: `row` x `col` buttons made from the template `item` under this object,
// numbered 1 .. row x col in the order they are made. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ItemUnit;

class AddSelectItem : public eng::Component {
 public:
  // An eng::Templates name; the template's root carries an ItemUnit.
  std::string item;
  std::int32_t row = 0, col = 0;
  float height = 0;
  std::vector<eng::Ref<ItemUnit>> listUnit;
  std::int32_t count = 0;

  void CreateTable();
  void AddItem();
  void DeclareWiring(eng::Wiring& w) const override;
};

}  // namespace game
