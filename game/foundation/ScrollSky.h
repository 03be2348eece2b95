#pragma once
// Scrolls the picture of a band (a sky, a strip of clouds) sideways forever: the band's repeating texture is
// shifted by `speed` texture widths per second of game time since the game started, and wraps every whole
// width. Sits beside the band's RepeatingTextureRenderer. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RepeatingTextureRenderer;
}

namespace game {

class ScrollSky : public eng::Component {
 public:
  float speed = 5;
  eng::Ref<eng::RepeatingTextureRenderer> meshRender;
  // Given to the renderer when the component starts.
  std::string layerName = "Default";
  std::int32_t sortingOrder = 0;

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void Start() override;
  void Update() override;
};

}  // namespace game
