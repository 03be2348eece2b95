#include "game/foundation/ScrollSky.h"

#include "engine/core/Wiring.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/RepeatingTextureRenderer.h"

namespace game {

void ScrollSky::Start() {
  meshRender.Call([this](eng::RepeatingTextureRenderer& r) {
    r.SetSortingLayer(layerName);
    r.SetSortingOrder(sortingOrder);
  });
}

void ScrollSky::Update() {
  // Wrapped here in double precision: the picture is the same every whole unit, and a float offset that
  // grows for hours would lose the fraction that makes the motion smooth.
  const double shift = std::fmod(eng::Time::TimeSinceStart() * static_cast<double>(speed), 1.0);
  meshRender.Call([shift](eng::RepeatingTextureRenderer& r) { r.textureOffset = {static_cast<float>(shift), 0}; });
}


void ScrollSky::DeclareWiring(eng::Wiring& w) const { w.Ref("meshRender", meshRender); }

}  // namespace game
