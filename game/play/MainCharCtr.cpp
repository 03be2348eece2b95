/*
 * Drives the character's pose through one state value and one angle chain. A state change picks
 * the animation on track 0, and the skeleton's local-update callback then adjusts it per frame:
 * while aiming it sets the track time from the pointer, and while idle it eases the body bone back
 * to upright. A throw freezes the body's angle, shows the override body at that angle and hands
 * the angle to the idle return when its delayed call fires. Update separately publishes the root
 * bone's position for the launcher.
 */
#include "game/play/MainCharCtr.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneCamera.h"
#include "game/foundation/MainAudio.h"

namespace game {
namespace {

constexpr float POINTER_DEPTH = 10.0f;
// The sine of 30 degrees: a pointer further than that from the vertical turns the character no
// more.
constexpr float AIM_LIMIT = 0.5f;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Without a skeleton both bones stay null, and the code that uses them checks for that.
void MainCharCtr::Awake() {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (anim == nullptr) return;
  root = anim->FindBone("root");
  body = anim->FindBone("body3");
}

void MainCharCtr::Start() {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (anim == nullptr) return;
  eng::Ref<MainCharCtr> self(this);
  anim->OnUpdateLocal([self](eng::SkeletonAnimation& a) {
    if (MainCharCtr* c = self.Get()) c->UpdateLocal(a);
  });
  // Idle starts only on an empty track, so an animation set before Start keeps playing.
  if (anim->CurrentAnimationName(0).empty()) Loop(idleAnimStr);
}

void MainCharCtr::Update() {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (anim == nullptr || root == nullptr) return;
  const eng::Vec3 bone = anim->BoneWorldPosition(*root);
  if (eng::GameObject* holder = ballBoneTrans.Get()) {
    holder->transform().SetPosition(bone);
    // Read back from the holder after placing it, so ballPos matches what the holder's transform
    // reports.
    ballPos = holder->transform().Position();
  } else {
    ballPos = bone;
  }
}

void MainCharCtr::OnDestroy() {
  if (throwEnd) eng::DelayedCalls::Kill(throwEnd);
}

float MainCharCtr::BodyRotation() const { return body != nullptr ? body->rotation : 0.0f; }

void MainCharCtr::Loop(std::string_view name) {
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) anim->SetAnimation(0, name, true);
}

void MainCharCtr::HideOverrideBody() {
  if (eng::GameObject* o = overrideBody.Get()) o->SetActive(false);
}

void MainCharCtr::StartAiming() {
  if (state == CharacterState::Rotate) return;
  HideOverrideBody();
  Loop(rotateAnimStr);
  state = CharacterState::Rotate;
}

// Win and Fail are kept, since releasing the aim must not replace the end animation. The return
// time grows with the angle: with the default values a body at 7.5 degrees takes 7.5 / 15 * 1 =
// 0.5 s.
void MainCharCtr::StopAiming() {
  if (state == CharacterState::Fail || state == CharacterState::Win) return;
  elapsed = 0.0f;
  tempAngle = BodyRotation();
  getBackDuration = std::fabs(tempAngle) / maxRotateAngle * maxGetBackDuration;
  HideOverrideBody();
  state = CharacterState::Idle;
  Loop(idleAnimStr);
}

void MainCharCtr::ThrowBall() {
  // Taken before the throw animation is set, because that animation may turn the body bone itself.
  throwRotation = BodyRotation();
  if (eng::GameObject* o = overrideBody.Get()) {
    o->SetActive(true);
    o->transform().SetLocalRotation(throwRotation);
  }
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) anim->SetAnimation(0, throwAnimStr, false);
  state = CharacterState::Throw;
  // A second throw within THROW_END would otherwise be cut short by the first one's timer.
  if (throwEnd) eng::DelayedCalls::Kill(throwEnd);
  eng::Ref<MainCharCtr> self(this);
  throwEnd = eng::DelayedCalls::After(THROW_END, [self] {
    if (MainCharCtr* c = self.Get()) c->EndThrow();
  });
}

void MainCharCtr::EndThrow() {
  // The call has fired, so the handle is cleared and neither ThrowBall nor OnDestroy tries to kill
  // it later.
  throwEnd = {};
  elapsed = 0.0f;
  // The return to upright starts from the angle of the throw, not from wherever the throw
  // animation left the bone.
  if (body != nullptr) body->rotation = throwRotation;
  tempAngle = throwRotation;
  getBackDuration = std::fabs(tempAngle) / maxRotateAngle * maxGetBackDuration;
  HideOverrideBody();
  state = CharacterState::Idle;
  Loop(idleAnimStr);
}

void MainCharCtr::StartWinAnimation() {
  if (state == CharacterState::Win) return;
  HideOverrideBody();
  state = CharacterState::Win;
  // The draw comes from the game's shared source, so it advances that sequence for later users.
  Loop(eng::Random::Global().RangeInt(0, 2) == 1 ? winAnimStr_1 : winAnimStr_2);
  MainAudio::Play(TypeAudio::cat_win);
}

void MainCharCtr::StartLoseAnimation() {
  if (state == CharacterState::Fail) return;
  HideOverrideBody();
  state = CharacterState::Fail;
  Loop(eng::Random::Global().RangeInt(0, 2) == 1 ? loseAnimStr_1 : loseAnimStr_2);
  MainAudio::Play(TypeAudio::cat_lose);
}

void MainCharCtr::StartIdleAnimation() {
  if (state == CharacterState::Idle) return;
  HideOverrideBody();
  state = CharacterState::Idle;
  Loop(idleAnimStr);
}

void MainCharCtr::UpdateLocal(eng::SkeletonAnimation& anim) {
  if (state == CharacterState::Rotate) {
    eng::SceneCamera* cam = eng::SceneCamera::Main();
    if (cam == nullptr) return;
    const eng::Vec3 p = cam->ScreenToWorldPoint(eng::Input::MousePosition(), POINTER_DEPTH);
    const eng::Vec3 me = transform().Position();
    eng::Vec2 dir{p.x - me.x, p.y - me.y};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // With the pointer exactly on the character the direction stays zero, which avoids a division
    // by zero and eases the aim to the middle.
    if (len > 0.0f) dir = {dir.x / len, dir.y / len};
    // The step is a share of the remaining gap: a third of it at 60 frames per second, and the
    // whole gap once a frame lasts 0.05 s.
    aimAnimationNormalizedTarget =
        std::clamp(Lerp(aimAnimationNormalizedTarget, dir.x, eng::Time::DeltaTime() * AIM_RATE), -AIM_LIMIT, AIM_LIMIT);
    if (eng::TrackEntry* entry = anim.GetCurrent(0)) {
      const float end = entry->AnimationEnd();
      // Maps the aim to a moment of the clip: -0.5 gives 0.25 of its length, 0 gives the middle
      // and 0.5 gives 0.75.
      entry->SetTrackTime(end * aimAnimationNormalizedTarget * 0.5f + end * 0.5f);
      entry->SetLoop(false);
    }
    return;
  }
  // A zero duration means there is no angle to return from, and skipping it avoids dividing by
  // zero.
  if (state == CharacterState::Idle && getBackDuration != 0.0f) {
    // Each frame starts from the already reduced angle while the share grows, so the return starts
    // gently, speeds up and is exactly 0 once elapsed reaches getBackDuration.
    tempAngle = Lerp(tempAngle, 0.0f, elapsed / getBackDuration);
    elapsed += eng::Time::DeltaTime();
    if (body != nullptr) body->rotation = tempAngle;
  }
}

}  // namespace game
