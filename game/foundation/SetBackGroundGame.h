#pragma once
// Shows one of several background pictures, picked at random, on a UI image. Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
}

namespace game {

class SetBackGroundGame : public eng::Component {
 public:
  eng::Ref<eng::Image> imgBg;
  std::vector<eng::Sprite> spriteBG;

  // Puts spriteBG[i] on imgBg, i uniform over the list (the global random stream). An empty list or a
  // missing image changes nothing.
  void SetBg();
};

}  // namespace game
