#pragma once
// Controller on the special graphic of the add-two bubbles (BAB2_ kinds): shows the UFO sprite of the cell's
// colour, and restarts its idle clip after a random delay each time the graphic is enabled, so neighbouring
// graphics do not move in step.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"
#include "game/items/TypeItem.h"

namespace eng {
class SpriteRenderer;
class ClipPlayer;
}  // namespace eng

namespace game {

class BubbleAddBubble2Ctr : public eng::Component {
 public:
  // Sprite names in the order blue_1, blue_2, red, yellow, green, purple_1, purple_2; set on the template.
  std::array<std::string, 7> ufoColors;
  eng::Ref<eng::SpriteRenderer> ufoRender;
  eng::Ref<eng::ClipPlayer> anim;

  // The ufoColors index of an add-two kind; a uniformly random index for any other kind.
  static int ColorIndex(TypeItem kind);
  // ufoRender shows the entry of `kind`'s colour; the component's own local rotation becomes zero.
  void InitSkinData(TypeItem kind);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::DelayHandle pendingPlay_;
};

}  // namespace game
