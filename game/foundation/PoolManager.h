#pragma once
// The persistent effect pools: score pop-ups, the hatching and collect effects of freed creatures and
// collected targets, and the six coloured wall-hit effects of the flying bubble. Every pool is a
// first-in-first-out queue of instances parked as children of the PoolManager's own object, which survives
// scene loads, so instances made in one level are reused in the next. It also plays the two-step effect of
// the creature freed in the middle of the grid.
//
// One per run, reached through `poolManager`; a later copy destroys its own object in Awake. Pools start
// empty and grow on demand; nothing is made ahead and nothing is ever dropped. Templates are names
// registered with eng::Templates (designer data, assets/Data/effects.json). Main thread only.
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
}

namespace game {

class PoolManager : public eng::Component {
 public:
  static constexpr std::string_view TEMPLATE = "Effects/PoolManager";
  // Seconds a hatching or collect effect stays out; a wall effect; the gap between the middle steps; how
  // long a middle step instance lives.
  static constexpr float HATCHING_SECONDS = 0.75f;
  static constexpr float WALL_SECONDS = 0.3f;
  static constexpr float MIDDLE_GAP_SECONDS = 1.25f;
  static constexpr float MIDDLE_LIFE_SECONDS = 1.0f;
  // Wall-hit colours by index: 0 blue, 1 green, 2 purple, 3 red, 4 yellow, 5 special.
  static constexpr int WALL_COUNT = 6;

  using Queue = std::deque<eng::Ref<eng::GameObject>>;

  static inline PoolManager* poolManager = nullptr;

  std::string effectHatching;
  Queue listEffectHatching;
  std::string effectMiddle_1;
  std::string effectMiddle_2;
  Queue listEffectCollect;
  Queue listEffectScore;
  std::string effectCollect;
  std::string effectBlueWall;
  std::string effectGreenWall;
  std::string effectPurpleWall;
  std::string effectRedWall;
  std::string effectYellowWall;
  std::string effectSpecialWall;
  Queue listEffectBlueWall;
  Queue listEffectGreenWall;
  Queue listEffectPurpleWall;
  Queue listEffectRedWall;
  Queue listEffectYellowWall;
  Queue listEffectSpecialWall;

  // Builds the pools from TEMPLATE (registered by EffectTemplates) unless `poolManager` is set; returns the one instance (null, logged,
  // when the template is missing).
  static PoolManager* CreateIfMissing();

  // Appends a score pop-up at the back and puts it under this object, keeping its world position. The
  // caller deactivates it.
  void AddEffectScore(eng::GameObject* obj);
  // Removes and returns the front pop-up, detached to the scene root. The caller checks first that
  // listEffectScore is not empty; an empty queue logs and returns null. Entries destroyed meanwhile (they
  // went with a scene) are skipped.
  eng::GameObject* GetEffectScore();

  // Shows a hatching (collect) effect at `position` for 0.75 s: the front parked instance, detached and
  // activated, or a new one; then parks it with AddEffectHatching (AddEffectCollect).
  void GetEffectHatching(eng::Vec3 position);
  void CreateEffectCollect(eng::Vec3 position);
  // Park: deactivate, put under this object, scale (1, 1, 1), append. Null does nothing.
  void AddEffectHatching(eng::GameObject* obj);
  void AddEffectCollect(eng::GameObject* obj);

  // A routine for the caller to start on its own host: shows wall effect `index` at (x, y, 0) for 0.3 s,
  // then parks it under this object. An index outside 0..5 ends at once, showing nothing.
  eng::Routine GetEffectWall(int index, float x, float y);

  // Middle step 1 at `obj`'s world position; 1.25 s later step 2 where `obj` is then, and `obj` is
  // destroyed. When `obj` is gone by then, nothing more happens.
  void ShowEffectPigMiddle(eng::GameObject* obj);
  // A new instance of the step's template at `position`, no rotation, destroyed after 1 s. Returns it (null
  // without a template).
  eng::GameObject* CreateEffectMiddle_1(eng::Vec3 position);
  eng::GameObject* CreateEffectMiddle_2(eng::Vec3 position);
  // The bud and pod flights call it; it has no effect.
  void GetEffectAddBud(eng::Vec3 position);

  // The template name and queue of wall colour `index`; null outside 0..5.
  const std::string* WallTemplate(int index) const;
  Queue* WallQueue(int index);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowTimed(const std::string& templateName, Queue& queue, eng::Vec3 position, bool collect);
  void Park(eng::GameObject* obj, Queue& queue);
};

}  // namespace game
