/*
 * Moves an index through the states of a shared, read-only definition, while the clock, triggers
 * and bools belong to this one object. Update adds the scaled frame time to the clock and then
 * looks for a transition. A transition and an outside Play end in the same switching loop, which
 * runs the exit and enter callbacks. The index is -1 while there is no state to be in, and Update
 * then does nothing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
constexpr std::string_view MODULE = "anim";
// CurrentState returns a reference, so it needs a string that outlives the call when no state is
// current.
const std::string EMPTY;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorDefinition> definition) : definition_(std::move(definition)) {
  Rebind();
}

Animator::~Animator() = default;

void Animator::SetDefinition(std::shared_ptr<const AnimatorDefinition> definition) {
  definition_ = std::move(definition);
  Rebind();
}

// Restarts the machine without running a callback: the old state gets no exit event, and the enter
// event of the default state waits in enterPending_ for Update. Listeners, speed and the names
// already warned about are kept.
void Animator::Rebind() {
  triggers_.clear();
  bools_.clear();
  queuedState_ = -1;
  stateTime_ = 0;
  current_ = -1;
  enterPending_ = false;
  if (!definition_) return;
  for (const auto& p : definition_->parameters)
    if (p.kind == AnimatorParameter::Kind::Bool) bools_.emplace_back(p.name, p.defaultValue);
  current_ = definition_->FindState(definition_->defaultState);
  enterPending_ = current_ >= 0;
}

bool Animator::WarnOnce(std::string_view kind, std::string_view name) const {
  // The kind is part of the key, so an unknown trigger and an unknown bool of the same name each
  // get their own warning.
  std::string key = std::string(kind) + ":" + std::string(name);
  if (!warned_.insert(key).second) return false;
  Log::Warning(MODULE, "animator on '" + gameObject().Name() + "': unknown " + std::string(kind) + " '" + std::string(name) +
                           "' ignored");
  return true;
}

void Animator::SetTrigger(std::string_view name) {
  const AnimatorParameter* p = definition_ ? definition_->FindParameter(name) : nullptr;
  if (!p || p->kind != AnimatorParameter::Kind::Trigger) {
    WarnOnce("trigger", name);
    return;
  }
  // A trigger set twice before it is consumed is stored once, so it fires one transition, not two.
  if (!TriggerSet(p->name)) triggers_.push_back(p->name);
}

void Animator::ResetTrigger(std::string_view name) {
  const AnimatorParameter* p = definition_ ? definition_->FindParameter(name) : nullptr;
  if (!p || p->kind != AnimatorParameter::Kind::Trigger) {
    WarnOnce("trigger", name);
    return;
  }
  std::erase(triggers_, p->name);
}

bool Animator::TriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [n, v] : bools_)
    if (n == name) {
      v = value;
      return;
    }
  WarnOnce("bool", name);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [n, v] : bools_)
    if (n == name) return v;
  WarnOnce("bool", name);
  return false;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  int state = definition_ ? definition_->FindState(stateName) : -1;
  if (state < 0) {
    WarnOnce("state", stateName);
    return;
  }
  SwitchTo(state, normalizedTime);
}

// Callbacks may call Play, so switches can nest. The inner call only stores its target and the
// outer loop picks it up; a later call overwrites an earlier one. If the enter callback of A plays
// B and then C, the order is enter A, exit A, enter C, and B is never entered.
void Animator::SwitchTo(int state, float normalizedTime) {
  if (switching_) {
    queuedState_ = state;
    queuedTime_ = normalizedTime;
    return;
  }
  switching_ = true;
  for (;;) {
    // A state whose enter callback has not run yet was never entered, so it is not exited.
    if (current_ >= 0 && !enterPending_) Fire(false, current_);
    enterPending_ = false;
    current_ = state;
    // The start is a fraction of the clip: 0.5 of a 2 second clip sets the clock to 1 second.
    // Negative values count as 0.
    stateTime_ = std::max(0.f, normalizedTime) * definition_->states[static_cast<size_t>(state)].clip.duration;
    Fire(true, current_);
    if (queuedState_ < 0) break;
    state = queuedState_;
    normalizedTime = queuedTime_;
    // Emptied before the next round, so that only a callback of that round can ask for another;
    // otherwise the loop would not end.
    queuedState_ = -1;
  }
  switching_ = false;
}

void Animator::Fire(bool enter, int state) {
  // The name is copied because a callback may replace the definition that owns it.
  const std::string name = definition_->states[static_cast<size_t>(state)].name;
  // Copied: a callback may add or remove listeners.
  std::vector<Listener> listeners = listeners_;
  for (const auto& l : listeners)
    if (l.enter == enter && l.callback) l.callback(name);
}

const std::string& Animator::CurrentState() const {
  return current_ >= 0 ? definition_->states[static_cast<size_t>(current_)].name : EMPTY;
}

const AnimatorClip* Animator::CurrentClip() const {
  return current_ >= 0 ? &definition_->states[static_cast<size_t>(current_)].clip : nullptr;
}

bool Animator::IsPlaying(std::string_view clip) const {
  const AnimatorClip* c = CurrentClip();
  return c && c->name == clip && (c->loop || NormalizedTime() < 1.f);
}

float Animator::NormalizedTime() const {
  const AnimatorClip* c = CurrentClip();
  if (!c || c->duration <= 0) return 0;
  return stateTime_ / c->duration;
}

uint64_t Animator::AddStateEnterListener(StateCallback callback) {
  listeners_.push_back({nextListenerId_, true, std::move(callback)});
  return nextListenerId_++;
}

uint64_t Animator::AddStateExitListener(StateCallback callback) {
  listeners_.push_back({nextListenerId_, false, std::move(callback)});
  return nextListenerId_++;
}

void Animator::RemoveListener(uint64_t id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::OnEnable() { Rebind(); }

void Animator::Update() {
  if (current_ < 0) return;
  // Comes before the check for standing time, so the default state is announced even during a
  // pause. The callback may call Play, which is why the state is looked up only afterwards.
  if (enterPending_) {
    enterPending_ = false;
    Fire(true, current_);
  }
  const AnimatorState& state = definition_->states[static_cast<size_t>(current_)];
  float dt = (unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed_ * state.speed;
  if (dt <= 0) return;
  stateTime_ += dt;
  TryTransition();
}

bool Animator::TryTransition() {
  const AnimatorDefinition& def = *definition_;
  const std::string& currentName = CurrentState();
  float normalized = NormalizedTime();
  const AnimatorClip* clip = CurrentClip();
  // All listed conditions must hold together. With exitTime 0.5 and a 2 second clip, the time
  // condition holds from 1 second on, and stays true through later loops because the time is not
  // wrapped.
  auto holds = [&](const AnimatorTransition& t) {
    if (!t.trigger.empty() && !TriggerSet(t.trigger)) return false;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) return false;
    // A zero-length clip has ended as soon as it started.
    if (t.exitTime > 0 && clip->duration > 0 && normalized < t.exitTime) return false;
    return true;
  };
  // Pass 0 takes the any-state transitions and pass 1 those of the current state, both in
  // definition order; the first that holds wins.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : def.transitions) {
      bool anyState = pass == 0;
      if (t.fromAnyState != anyState) continue;
      if (!anyState && t.from != currentName) continue;
      if (anyState && t.trigger.empty() && t.to == currentName) continue;
      if (!holds(t)) continue;
      // Consumed before the switch, so a callback that sets the same trigger again keeps it for a
      // later frame. Other triggers stay set.
      if (!t.trigger.empty()) std::erase(triggers_, t.trigger);
      SwitchTo(def.FindState(t.to), 0);
      return true;
    }
  }
  return false;
}

}  // namespace eng
