#pragma once
// Fits the lucky spin's pieces into the band of the screen a player can use: between the map's top bar (under
// the top inset) and the banner (on the bottom inset), each with a little room. The pieces stand on columns
// stretched over the panel; while they fit, a column keeps its place in the panel's middle, moved down only as
// far as its top needs to clear the bar (or up as far as its foot needs to clear the banner); on a screen too
// short for them (a tablet's, with insets) the columns are scaled down about the middle and stood under the
// bar. Fits when the panel first shows and on every banner event. Main thread only.
#include <vector>

#include "engine/core/Object.h"
#include "game/foundation/BannerFollower.h"

namespace eng {
class Canvas;
class RectTransform;
}  // namespace eng

namespace game {

class SpinPanelFit : public BannerFollower {
 public:
  // Room kept below the top bar and above the banner, canvas units.
  static constexpr float CLEARANCE = 20.0f;

  void DeclareWiring(eng::Wiring& w) const override;
  // The map's canvas, whose units the columns are laid out in.
  eng::Ref<eng::Canvas> canvas;
  // The columns fitted alike (the wheel's, the reward's): stretched over the panel, which spans the canvas.
  std::vector<eng::Ref<eng::RectTransform>> columns;
  // How far the pieces reach above and below a column's middle at scale 1, canvas units (top > bottom).
  float contentTop = 0, contentBottom = 0;

  // The scale and the vertical offset (canvas units) of the columns for a canvas `height` units tall whose
  // usable band runs from `bandBottom` to `bandTop` units above its bottom edge.
  struct Placement {
    float scale = 1, offset = 0;
  };
  static Placement Place(float height, float bandBottom, float bandTop, float contentTop, float contentBottom);
  void Sync() override;

 protected:
  void Awake() override;
};

}  // namespace game
