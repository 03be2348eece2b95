/*
 * Plays small random animations on two kinds of creature by firing named animator triggers.
 * CreatureAnimator::Attach joins animator and skeleton: a trigger changes the animator's state,
 * and the state listener starts the matching clip. In both components Update starts FunLoop, and
 * waiting stays set until that loop has run through, so loops do not stack up. PigCtr adds a gate
 * on state: it rests after being enabled and after a scare, until BackToIdle opens it again.
 */
#include "game/play/PigCtr.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorDefinition.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Body2D.h"
#include "engine/scene/Renderer.h"

namespace game {
namespace {

constexpr const char* MODULE = "Creatures";

struct AnimatorData {
  std::shared_ptr<const eng::AnimatorDefinition> definition;
  std::map<std::string, std::string> clips;
};

const AnimatorData& Data() {
  // Built on the first call and kept, failures included: an unreadable resource is logged once,
  // and later calls get the same empty result without a retry.
  static const AnimatorData data = [] {
    AnimatorData d;
    std::optional<std::string> text = eng::Resources::LoadText(CreatureAnimator::RESOURCE);
    const eng::JsonParseResult parsed = text ? eng::Json::Parse(*text) : eng::JsonParseResult{};
    if (!parsed.ok) {
      eng::Log::Error(MODULE, std::string("creature animator unreadable: ") + CreatureAnimator::RESOURCE);
      return d;
    }
    d.definition = eng::AnimatorDefinition::FromJsonText(parsed.value["animator"].Dump(), CreatureAnimator::RESOURCE);
    for (const auto& [state, clip] : parsed.value["clips"].Members()) d.clips[state] = clip.AsString();
    return d;
  }();
  return data;
}

// A whole number of seconds in [lo, hi].
float WholeSeconds(int lo, int hi) { return static_cast<float>(eng::Random::Global().RangeInt(lo, hi + 1)); }

// The renderer of the creature's graphic to the "UI" layer, order 10 (it flies over the interface).
void ToUiLayer(eng::GameObject& obj) {
  if (auto* skel = obj.GetComponent<eng::SkeletonAnimation>()) {
    skel->SetSortingLayerName("UI");
    skel->SetSortingOrder(10);
  }
  if (auto* r = obj.GetComponent<eng::Renderer>()) {
    r->SetSortingLayer("UI");
    r->SetSortingOrder(10);
  }
}

}  // namespace

std::shared_ptr<const eng::AnimatorDefinition> CreatureAnimator::Definition() { return Data().definition; }
const std::map<std::string, std::string>& CreatureAnimator::Clips() { return Data().clips; }

eng::Animator* CreatureAnimator::Attach(eng::SkeletonAnimation& skeleton) {
  auto* anim = skeleton.gameObject().AddComponent<eng::Animator>(Definition());
  // The listener is held by the animator and may be called after the skeleton is gone, so it keeps
  // a Ref and checks it.
  eng::Ref<eng::SkeletonAnimation> ref(&skeleton);
  anim->AddStateEnterListener([ref](const std::string& state) {
    eng::SkeletonAnimation* s = ref.Get();
    if (s == nullptr) return;
    const auto clip = Clips().find(state);
    // A state without a clip, or with one this skeleton lacks, clears the track so that the last
    // clip does not linger over the base animation.
    if (clip == Clips().end() || !s->HasAnimation(clip->second)) {
      s->ClearTrack(TRACK);
      return;
    }
    s->SetAnimation(TRACK, clip->second, false);
  });
  return anim;
}

// ---- PigCtr ----

void PigCtr::Start() {
  if (!anim) anim = gameObject().GetComponent<eng::Animator>();
}

void PigCtr::OnEnable() {
  state = State::Wait;
  // A FunLoop cut off before its last line would leave waiting set and keep Update from starting
  // another.
  waiting = false;
  StartRoutine(BackToIdle(WAKE_AFTER));
}

eng::Routine PigCtr::BackToIdle(float seconds) {
  co_await eng::Wait(seconds);
  state = State::Idle;
}

const eng::Body2D* PigCtr::ParentBody() const {
  const eng::GameObject* parent = transform().Parent();
  return parent != nullptr ? parent->GetComponent<eng::Body2D>() : nullptr;
}

void PigCtr::Update() {
  if (state != State::Idle) return;
  if (!waiting && transform().Position().y < FUN_BELOW_Y) StartRoutine(FunLoop());
  const eng::Body2D* body = ParentBody();
  // Falling is a negative y velocity, so -1.0 scares and -0.5 does not. PlayScare leaves Idle,
  // which keeps this from firing again on the following frames until BackToIdle runs.
  if (body != nullptr && body->IsActiveAndEnabled() && body->Velocity().y < FALLING_SPEED) PlayScare(true);
}

eng::Routine PigCtr::FunLoop() {
  waiting = true;
  co_await eng::Wait(WholeSeconds(6, 19));
  // About 70% Fun1 and 30% Fun2. With 6 to 19 seconds on both sides of the trigger, a full loop
  // takes 12 to 38 seconds.
  Trigger(eng::Random::Global().Value() > 0.3f ? "Fun1" : "Fun2");
  co_await eng::Wait(WholeSeconds(6, 19));
  waiting = false;
}

void PigCtr::Trigger(const char* name) {
  if (eng::Animator* a = anim.Get()) a->SetTrigger(name);
}

void PigCtr::PlayScare(bool) {
  Trigger("Scare");
  state = State::Scare;
  StartRoutine(BackToIdle(SCARE_SECONDS));
}
void PigCtr::PlayIdle() { Trigger("Idle"); }
void PigCtr::PlayFun1() { Trigger("Fun1"); }
void PigCtr::PlayFun2() { Trigger("Fun2"); }
void PigCtr::SetLayer() { ToUiLayer(gameObject()); }

void PigCtr::DeclareWiring(eng::Wiring& w) const {
  // Accepts an animator on the same object as well, because Start falls back to it when anim is
  // not wired.
  w.Check("anim", anim.Get() != nullptr || gameObject().GetComponent<eng::Animator>() != nullptr, "an animator");
}

// ---- PigCenterCtr ----

void PigCenterCtr::Start() {
  if (!anim) anim = gameObject().GetComponent<eng::Animator>();
}

void PigCenterCtr::Update() {
  // There is no rest period here: state begins as Idle, so the first Update already starts a loop.
  if (state == State::Idle && !waiting) StartRoutine(FunLoop());
}

eng::Routine PigCenterCtr::FunLoop() {
  waiting = true;
  co_await eng::Wait(WholeSeconds(5, 7));
  eng::Random& random = eng::Random::Global();
  // The second draw happens only when the first fails, so the chances are 50% Fun1, 0.5 * 0.75 =
  // 37.5% Fun2 and 12.5% Hit.
  if (random.Value() > 0.5f) {
    Trigger("Fun1");
  } else if (random.Value() > 0.25f) {
    Trigger("Fun2");
  } else {
    Trigger("Hit");
  }
  co_await eng::Wait(WholeSeconds(4, 6));
  waiting = false;
}

void PigCenterCtr::Trigger(const char* name) {
  if (eng::Animator* a = anim.Get()) a->SetTrigger(name);
}

void PigCenterCtr::PlayIdle() { Trigger("Idle"); }
void PigCenterCtr::PlayFun1() { Trigger("Fun1"); }
void PigCenterCtr::PlayFun2() { Trigger("Fun2"); }
void PigCenterCtr::PlayScare() { Trigger("Scare"); }
void PigCenterCtr::PlayHit() { Trigger("Hit"); }
void PigCenterCtr::SetLayer() { ToUiLayer(gameObject()); }

void PigCenterCtr::DeclareWiring(eng::Wiring& w) const {
  w.Check("anim", anim.Get() != nullptr || gameObject().GetComponent<eng::Animator>() != nullptr, "an animator");
}

}  // namespace game
