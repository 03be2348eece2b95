#pragma once
// One numbered button of the legacy level grid: a click zooms it out and back (in unscaled time, a step a
// frame), then makes its level the current one and opens the gameplay scene. A click while one is handled
// does nothing. Main thread only.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class ItemUnit : public eng::UIBehaviour {
 public:
  std::int32_t index = 0;
  eng::Ref<eng::Text> numberText;
  eng::Ref<eng::Text> numberHindText;
  eng::Ref<eng::GameObject> openObj;
  eng::Vec3 scaleZoom{1.2f, 1.2f, 1.2f};
  float timeZoomOut = 0.1f;
  float timeZoomIn = 0.2f;
  bool running = false;

  // The click's work (also what a pointer click on the button runs).
  void Press();

 protected:
  bool AcceptsPress() const override { return true; }
  void OnPointerClick(const eng::PointerData&) override { Press(); }
  void Start() override;

 private:
  eng::Routine Zoom();
};

}  // namespace game
