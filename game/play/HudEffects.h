#pragma once
// The effects the HUD and the top-row markers set off: the score pop-up of a collected item, the hatching and
// collect effects, the centre-rescue effect and the centre creature's collect animation. One place that
// forwards to the scene's effect services, so the HUD code reads as the sequence it is. World units.
#include <cstdint>

#include "engine/core/Vec.h"

namespace eng {
class GameObject;
}

namespace game {

class Item;

class HudEffects {
 public:
  // Shows `score` at `position` (no combo bonus) and adds it to the HUD.
  static void ScorePopup(eng::Vec3 position, std::int32_t score);
  static void Hatching(eng::Vec3 position);
  static void Collect(eng::Vec3 position);
  static void PigMiddle(eng::GameObject* obj);
  static void StartCollectAnim(Item* item);
  // The sorting order for objects drawn above the interface (the registry's overUiLayer, else 0).
  static int OverUiLayer();
};

}  // namespace game
