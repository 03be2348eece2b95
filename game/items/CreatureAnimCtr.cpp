/*
 * Runs a creature's idle behaviour as a routine that lives from enable to disable. The loop and
 * the collect animation share track 0, so the routine is stopped before collecting starts, and
 * `state` tells the loop whether to go on.
 */
#include "game/items/CreatureAnimCtr.h"

#include "engine/core/Wiring.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Random.h"

namespace game {
namespace {

constexpr float FIRST_WAIT_MIN = 0.5f;
constexpr float FIRST_WAIT_MAX = 1.0f;
constexpr int IDLE_SECONDS_MIN = 5;
constexpr int IDLE_SECONDS_MAX = 9;
constexpr std::size_t LONG_IDLE = 0;
constexpr std::size_t FIDGET_A = 1;
constexpr std::size_t FIDGET_B = 2;

}  // namespace

void CreatureAnimCtr::OnEnable() {
  // Set before the routine starts, because the loop runs only while the state is Idle.
  state = State::Idle;
  playIdleAnim = StartRoutine(IdleLoop());
}

void CreatureAnimCtr::OnDisable() {
  state = State::None;
  StopAllRoutines();
  playIdleAnim = {};
}

void CreatureAnimCtr::StartCollectAnim() {
  StopRoutine(playIdleAnim);
  playIdleAnim = {};
  state = State::Collect;
  Play(collectAnim, true);
}

void CreatureAnimCtr::Play(const std::string& name, bool loop) {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (!anim || name.empty()) return;
  anim->SetAnimation(0, name, loop);
}

eng::Routine CreatureAnimCtr::IdleLoop() {
  eng::Random& random = eng::Random::Global();
  co_await eng::Wait(random.Range(FIRST_WAIT_MIN, FIRST_WAIT_MAX));
  // A missing entry gives an empty name, which Play skips, so the track keeps what it was playing.
  const auto name = [this](std::size_t i) { return i < idleAnimNames.size() ? idleAnimNames[i] : std::string(); };
  while (state == State::Idle) {
    currentAnimName = name(LONG_IDLE);
    Play(currentAnimName, true);
    OnIdleStart();
    // The upper bound is exclusive, hence the + 1: whole seconds from 5 to 9.
    co_await eng::Wait(static_cast<float>(random.RangeInt(IDLE_SECONDS_MIN, IDLE_SECONDS_MAX + 1)));
    if (state != State::Idle) co_return;
    currentAnimName = name(random.RangeInt(0, 2) == 1 ? FIDGET_A : FIDGET_B);
    Play(currentAnimName, false);
    // Read after Play, so the wait matches the entry now on the track.
    float seconds = 0;
    if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) {
      if (eng::TrackEntry* entry = anim->GetCurrent(0)) seconds = entry->AnimationEnd();
    }
    // A wait of 0 still yields a frame, so a graphic without its fidget cannot spin the loop.
    co_await eng::Wait(seconds);
  }
}


void CreatureAnimCtr::DeclareWiring(eng::Wiring& w) const { w.Ref("skeletonAnimation", skeletonAnimation); }

}  // namespace game
