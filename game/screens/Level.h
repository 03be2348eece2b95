#pragma once
// One level button of a map page: its number, its icon (locked or the page's own), and the stars won on it.
// A press on an unlocked level while the marker stands still makes it the current level and opens its popup;
// a press on a locked one, with no map popup open, opens the unlock-stage popup, whose close leads to the
// popup of the current level. Nothing happens while the marker walks.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class MapHandle;

class Level : public eng::Component {
 public:
  // The icon sprite names of a page: index 5 is the locked icon, `chapID` picks the unlocked one.
  static constexpr int LOCKED_ICON = 5;

  eng::Ref<eng::Image> imgIcon;
  eng::Ref<eng::Text> txtNumber;
  std::array<eng::Ref<eng::Image>, 3> imgStars;
  // [0] the filled star, [1] the empty one.
  std::array<std::string, 2> sprStars{"ui_star_full", "ui_star_empty"};
  int chapID = 0;
  std::int32_t numberLevel = 0;
  MapHandle* mapHandle = nullptr;

  void Init(MapHandle* handle, std::int32_t level);
  void OnClick();
  void DeclareWiring(eng::Wiring& w) const override;
};

}  // namespace game
