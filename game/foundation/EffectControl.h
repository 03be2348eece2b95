#pragma once
// Takes pooled decoration objects off the screen and gives them back to the template pools (PoolObj): a
// fade of the object's own sprite and its direct children's, then the return. Static utility, no state.
// The timed steps are routines on a host component that the caller names, in scaled game time; if the host
// object is deactivated or destroyed first they stop where they are (and the object stays out of its pool).
// Each step that runs later acts only on the object as it was handed over: once the pools hand it out again
// (its use generation moved on) or it is destroyed, the step does nothing. Main thread only.
#include "engine/core/Routine.h"

namespace eng {
class Component;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class EffectControl {
 public:
  // Seconds between the end of a FadeOutGroupAndPool fade and the return to the pool.
  static constexpr float POOL_EXTRA_SECONDS = 0.2f;

  EffectControl() = delete;

  // Fades `obj`'s own sprite and each direct child's sprite over `duration` seconds (grandchildren are left
  // alone), and parks `obj` in its pool `duration` + 0.2 s from now; all on `host`. Afterwards the caller
  // stops referring to `obj`. A null host or object logs and does nothing.
  static void FadeOutGroupAndPool(eng::Component* host, eng::GameObject* obj, float duration);
  // Routine: blends the renderer's colour to alpha 0 over `duration` (one step per frame), then restores
  // the start colour and deactivates the renderer's object.
  static eng::Routine FadeOutRender(eng::SpriteRenderer* render, float duration);
  // Routine: waits `duration` seconds, then SetObj(obj).
  static eng::Routine DelayPool(eng::GameObject* obj, float duration);
  // At once: detaches `obj` (keeping its world position), parks it with PoolObj::main, then activates each
  // direct child. Null logs and does nothing; without a scene pool it logs and leaves `obj` detached.
  static void SetObj(eng::GameObject* obj);
};

}  // namespace game
