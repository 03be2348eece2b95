#include "game/screens/SpinPanelFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ScreenInfo.h"
#include "game/screens/MapCanvases.h"

namespace game {

SpinPanelFit::Placement SpinPanelFit::Place(float height, float bandBottom, float bandTop, float contentTop,
                                            float contentBottom) {
  Placement p;
  const float reach = contentTop - contentBottom;
  if (reach <= 0 || height <= 0) return p;
  // From the middle of the canvas, where the columns' pivot lies.
  const float top = bandTop - height / 2, bottom = bandBottom - height / 2;
  p.scale = std::clamp((top - bottom) / reach, 0.0f, 1.0f);
  // The offsets that keep the top under the band's top and the foot over its bottom; on a short screen they
  // meet, and the top stands on the band's top.
  const float highest = top - contentTop * p.scale, lowest = std::min(highest, bottom - contentBottom * p.scale);
  p.offset = std::clamp(0.0f, lowest, highest);
  return p;
}

void SpinPanelFit::Awake() {
  // Before the panel's first frame is drawn: it shows at once when its button is pressed.
  FindManager();
  Sync();
}

void SpinPanelFit::Sync() {
  const eng::Canvas* c = canvas.Get();
  const int screenHeight = ScreenInfo::Height();
  if (!c || screenHeight <= 0) return;
  const float height = c->Size().y, perPixel = height / static_cast<float>(screenHeight);
  const eng::Rect safe = ScreenInfo::SafeArea();
  const float bandTop = safe.YMax() * perPixel - MAP_TOP_BAR_HEIGHT - CLEARANCE;
  const float bandBottom = (safe.y + WantedBanner()) * perPixel + CLEARANCE;
  const Placement p = Place(height, bandBottom, bandTop, contentTop, contentBottom);
  for (const eng::Ref<eng::RectTransform>& ref : columns) {
    eng::RectTransform* column = ref.Get();
    if (!column) continue;
    column->Stretch();
    column->SetOffsetMin({0, p.offset});
    column->SetOffsetMax({0, p.offset});
    column->gameObject().transform().SetLocalScale({p.scale, p.scale, 1});
  }
}

void SpinPanelFit::DeclareWiring(eng::Wiring& w) const {
  w.Ref("canvas", canvas);
  for (const eng::Ref<eng::RectTransform>& column : columns) w.Ref("columns", column);
}

}  // namespace game
