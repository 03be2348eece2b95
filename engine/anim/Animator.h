#pragma once
// An animation state machine on an object: it sits in one state, whose clip plays in time, and
// moves to another state when a transition's conditions hold (a trigger, a bool parameter, the
// clip's end). Nothing is drawn here: the renderer and game code read CurrentState() and the clip
// time, or listen to state enter/exit to swap sprites.
//
// Timing: advances from Update in scaled time (or unscaled, see SetUseUnscaledTime), times its
// own and the state's speed. Transitions are evaluated after the time advances, at most one per
// frame and not while time stands still; a new state starts at time 0. Any-state transitions are
// checked first; one driven only by a bool or exit time does not fire into the state that is
// already current (it would restart it every frame), a triggered one restarts it.
// Enabling the component (again) returns it to the default state with triggers cleared and
// bools at their defaults; the enter callback of that state runs on its next Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

struct AnimatorDefinition;
struct AnimatorClip;

class Animator : public Component {
 public:
  // Receives the state's name. May call Play, SetTrigger, etc.; a Play made inside a callback
  // takes effect once the current switch has finished.
  using StateCallback = std::function<void(const std::string& state)>;

  explicit Animator(std::shared_ptr<const AnimatorDefinition> definition = nullptr);
  ~Animator() override;

  // Replaces the state machine and returns to its default state (as on enable).
  void SetDefinition(std::shared_ptr<const AnimatorDefinition> definition);
  const AnimatorDefinition* Definition() const { return definition_.get(); }

  // Unknown parameter names log once per name and are ignored (GetBool reads false).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Jumps to a state at once (exit and enter callbacks run now), at a normalized time.
  // An unknown state logs once per name and is ignored.
  void Play(std::string_view stateName, float normalizedTime = 0);
  // "" when there is no definition.
  const std::string& CurrentState() const;
  const AnimatorClip* CurrentClip() const;
  // The current state's clip is called `clip` and is still running: looping, or not yet at its end.
  bool IsPlaying(std::string_view clip) const;
  // Seconds in the current state, and that time over the clip's duration (not wrapped: 2.5 is
  // halfway through the third loop; a one-shot clip keeps counting past 1). 0 for a zero-length clip.
  float StateTime() const { return stateTime_; }
  float NormalizedTime() const;

  void SetUseUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  bool UsesUnscaledTime() const { return unscaled_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  float Speed() const { return speed_; }

  // Listeners run in the order added; the id removes one.
  uint64_t AddStateEnterListener(StateCallback callback);
  uint64_t AddStateExitListener(StateCallback callback);
  void RemoveListener(uint64_t id);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Listener {
    uint64_t id;
    bool enter;
    StateCallback callback;
  };
  void Rebind();
  void SwitchTo(int state, float normalizedTime);
  void Fire(bool enter, int state);
  bool TryTransition();
  bool TriggerSet(const std::string& name) const;
  bool WarnOnce(std::string_view kind, std::string_view name) const;

  std::shared_ptr<const AnimatorDefinition> definition_;
  int current_ = -1;
  float stateTime_ = 0;
  float speed_ = 1;
  bool unscaled_ = false;
  bool enterPending_ = false;
  bool switching_ = false;
  int queuedState_ = -1;
  float queuedTime_ = 0;
  std::vector<std::string> triggers_;  // set and not yet consumed
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<Listener> listeners_;
  uint64_t nextListenerId_ = 1;
  mutable std::set<std::string> warned_;
};

}  // namespace eng
