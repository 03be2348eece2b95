/*
 * Gives each dot its own repeating chain of delayed calls: on, off, and schedule again. Every call
 * is targeted at the component, so the single KillTarget in OnDisable ends all the chains
 * together.
 */
#include "game/foundation/LeanDotLoading.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {

void SetDot(const eng::Ref<eng::GameObject>& dot, bool on) {
  dot.Call([on](eng::GameObject& o) { o.SetActive(on); });
}

}  // namespace

void LeanDotLoading::OnEnable() {
  // A run killed midway can leave a dot lit, so each enabling starts with all of them hidden.
  for (const eng::Ref<eng::GameObject>& dot : dotList) SetDot(dot, false);
  for (size_t i = 0; i < dotList.size(); ++i) ScheduleDot(i);
}

void LeanDotLoading::OnDisable() { eng::Tween::KillTarget(this); }

void LeanDotLoading::ScheduleDot(size_t i) {
  // Ends the chain of a dot whose index no longer fits the list.
  if (i >= dotList.size()) return;
  const float n = static_cast<float>(dotList.size());
  const float k = static_cast<float>(i);
  eng::Ref<LeanDotLoading> self(this);
  // Bound to this component: disabling kills them, destroying it ends them.
  eng::Tween::DelayedCall(stepTime * k, [self, i] {
    self.Call([i](LeanDotLoading& me) { if (i < me.dotList.size()) SetDot(me.dotList[i], true); });
  }).SetTarget(this);
  eng::Tween::DelayedCall(stepTime * (k + 1), [self, i] {
    self.Call([i](LeanDotLoading& me) { if (i < me.dotList.size()) SetDot(me.dotList[i], false); });
  }).SetTarget(this);
  // With 3 dots and stepTime 1, dot 1 shows from 1 s to 2 s, is rescheduled at 3 s and shows again
  // at 4 s.
  eng::Tween::DelayedCall(stepTime * n, [self, i] { self.Call([i](LeanDotLoading& me) { me.ScheduleDot(i); }); })
      .SetTarget(this);
}


void LeanDotLoading::DeclareWiring(eng::Wiring& w) const {
  for (const eng::Ref<eng::GameObject>& dot : dotList) w.Ref("dotList", dot);
}

}  // namespace game
