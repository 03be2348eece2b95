#pragma once
// The frame loop and the owner of every scene object. One frame, in order:
//   1. clocks advance                        6. routines resume (frame pass)
//   2. main-thread queue drains              7. delayed calls fire
//   3. due scene loads complete              8. PostUpdate hooks (tweens)
//   4. PreUpdate hooks (input, physics)      9. LateUpdate, then Render hooks
//   5. Start for new components, Update     10. routines waiting for end of frame,
//                                               EndOfFrame hooks, deferred destroys,
//                                               synchronous scene loads
// Main thread only.
#include <cstdint>
#include <functional>

namespace eng {

class GameObject;
class Component;

enum class FramePhase { PreUpdate, PostUpdate, Render, EndOfFrame };

struct HookId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class World {
 public:
  // Runs one frame of `seconds` unscaled time (a fixed step in tests and headless runs).
  static void Frame(double seconds);
  // Systems of the engine (input, physics, tweens, rendering) hook into the frame.
  // Lower `order` runs first within a phase.
  static HookId AddHook(FramePhase phase, int order, std::function<void()> hook);
  static void RemoveHook(HookId id);

  // Leaving the app: focus lost, then pause. Coming back: resume, then focus gained.
  static void EnterBackground();
  static void EnterForeground();
  // Between EnterBackground and EnterForeground: the app is not seen (a minimised or hidden window), so the
  // render pass draws nothing.
  static bool InBackground();
  static void SendFocus(bool hasFocus);
  static void SendPause(bool paused);
  static void SendQuit();

  // Destroys every object (persistent ones too), scenes, routines, delayed calls, hooks and
  // clocks: a fresh world for tests.
  static void Reset();
  static int ObjectCount();
  // Every live object in creation order (includes inactive ones).
  static void ForEachObject(const std::function<void(GameObject&)>& visit);

  // Carries out every pending destroy now (scene loads use it).
  static void FlushDestroys();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend struct WorldInternals;
  static void Adopt(GameObject* object);
  static void ComponentActivated(Component* c);
  static void ComponentDeactivated(Component* c);
  static void QueueDestroy(GameObject* object);
  static void QueueDestroy(Component* component);
  static void DestroyNow(GameObject* object);
};

}  // namespace eng
