#pragma once
// Controller on the special graphic of the group colour bubbles (C7B_, C3B_): two layers of sprites, a base
// and a top. A colour change shows the new sprite on the top layer and fades it in while the base fades
// out; at the end the base carries the new sprite again and the top is back at rest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"
#include "game/items/TypeItem.h"

namespace eng {
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace eng

namespace game {

class GroupBubbleCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  static constexpr float BLEND_SECONDS = 0.35f;
  static constexpr float ANIM_ALPHA = 0.75f;
  // The glow skeleton over the sprites (may be absent); its alpha is set when the graphic starts.
  eng::Ref<eng::SkeletonAnimation> anim;
  std::vector<eng::Ref<eng::SpriteRenderer>> bubbleRenders;
  std::vector<eng::Ref<eng::SpriteRenderer>> bubbleRendersTop;
  // The top layer's resting colour and the base layer's; scene data.
  eng::Color colA0{1, 1, 1, 0};
  eng::Color colA1{1, 1, 1, 1};

  // Shows the sprite of `typeItem`'s record: at once on the base layer with `init`, else cross-faded.
  void UpdateBubbleColor(TypeItem typeItem, bool init);

 protected:
  void Start() override;
};

}  // namespace game
