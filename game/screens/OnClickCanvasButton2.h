#pragma once
// A press-and-hold button that runs the game at another speed: while it is held the global time scale is
// `timeScale`; releasing it, or sliding off it, puts the scale back to 1. Main thread only.
#include "engine/ui/UIBehaviour.h"

namespace game {

class OnClickCanvasButton2 : public eng::UIBehaviour {
 public:
  float timeScale = 2;

  void OnPointerDown(const eng::PointerData& data) override;
  void OnPointerUp(const eng::PointerData& data) override;
  void OnPointerExit(const eng::PointerData& data) override;

 protected:
  bool AcceptsPress() const override { return true; }
};

}  // namespace game
