#pragma once
// Keeps a map's tall background in step with the map's scroll view and switches on only the background
// pieces the player can see: Init shrinks the background's content to the share of the map that is built,
// copies the map's scroll position to it once and runs the first visibility pass; afterwards a pass runs on
// every frame in which the map is scrolling. Canvas units. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace game {

class ScrollRectBG : public eng::Component {
 public:
  // The background pieces (set by Init).
  std::vector<eng::Ref<eng::RectTransform>> scrollBgs;
  // The map's scroll view, the background's own, and the background's content rect.
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::ScrollRect> scrollRectBG;
  eng::Ref<eng::RectTransform> scrollContent;

  // `num`: the map's chapters in all divided (whole-number division) by the chapters built; below 1 counts as
  // 1 (logged). `tmpScrollBgs`: the pieces of the background instance (BGFull::scrollBgs). Called once, after
  // the map has placed its content.
  void Init(std::int32_t num, std::vector<eng::Ref<eng::RectTransform>> tmpScrollBgs);
  // Activates each piece the main camera sees (RendererExtensions) and deactivates each it does not.
  void CheckBGVisible();
  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Update() override;
};

}  // namespace game
