/*
 * Runs the sidekick's animations and the handover of its held booster to the bullet. The inUse
 * flag picks the idle and cheer variants and lets Update pin the booster to the root bone. A throw
 * clears the flag at release, so that the jump tween alone moves the booster until Land passes its
 * kind on. Delayed steps hold a Ref to the character and check it again, since it may be gone when
 * they run.
 */
#include "game/play/SubCharCtr.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/PoolObj.h"
#include "game/play/Gun.h"

namespace game {
namespace {

Gun* TheGun() { return MainObjControl::main != nullptr ? MainObjControl::main->gun.Get() : nullptr; }
Bunllet* TheBullet() { return MainObjControl::main != nullptr ? MainObjControl::main->bunllet.Get() : nullptr; }

}  // namespace

void SubCharCtr::Start() {
  // Looked up once; while it is null, Update leaves the booster where it is.
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) root = anim->FindBone("root");
  Play(inUse ? idleBallAnimStr : idleAnimStr, true);
}

void SubCharCtr::Update() {
  eng::GameObject* booster = boosterTrans.Get();
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (booster == nullptr || !inUse || anim == nullptr || root == nullptr) return;
  eng::Vec3 p = anim->BoneWorldPosition(*root);
  if (eng::GameObject* view = boosterViewPos.Get()) {
    view->transform().SetPosition(p);
    p = view->transform().Position();
  }
  booster->transform().SetPosition(p);
}

void SubCharCtr::Play(std::string_view name, bool loop) {
  if (eng::SkeletonAnimation* anim = skeletonAnimation.Get()) anim->SetAnimation(0, name, loop);
}

// Returns at once with the handover delay, which the caller has to wait out itself. The switch to
// the ball idle is timed separately and comes at 0.65 s, after the 0.325 s handover point.
float SubCharCtr::BoosterAppear() {
  MainAudio::Play(TypeAudio::ui_star_hit);
  Play(appearAnimStr, false);
  eng::Ref<SubCharCtr> self(this);
  eng::DelayedCalls::After(APPEAR_TO_IDLE, [self] {
    if (SubCharCtr* c = self.Get()) c->Play(idleBallAnimStr, true);
  });
  return APPEAR_HANDOVER;
}

void SubCharCtr::ThrowBallToGun() {
  Play(throwAnimStr, false);
  // Stays set until Land clears it, about 1 s later: 0.5 s to the release plus 0.5 s of jump.
  if (Gun* gun = TheGun()) gun->isSwitchingBooster = true;
  eng::Ref<SubCharCtr> self(this);
  eng::DelayedCalls::After(THROW_RELEASE, [self] {
    SubCharCtr* c = self.Get();
    if (c == nullptr) return;
    c->inUse = false;
    eng::GameObject* booster = c->boosterTrans.Get();
    Bunllet* bullet = TheBullet();
    if (booster != nullptr && bullet != nullptr) {
      eng::Tween::Jump(booster, bullet->transform().Position(), JUMP_POWER, 1, JUMP_DURATION).OnComplete([self] {
        if (SubCharCtr* s = self.Get()) s->Land();
      });
    } else {
      // With no graphic or no bullet there is no tween to wait for, so landing follows directly;
      // otherwise the gun's switching flag would stay set.
      c->Land();
    }
    // Counted from the release, so the plain idle starts 0.75 s after the throw began, while the
    // booster is still in the air.
    eng::DelayedCalls::After(THROW_TO_IDLE, [self] {
      if (SubCharCtr* s = self.Get()) s->Play(idleAnimStr, true);
    });
  });
}

// Finishes the throw even when there is no graphic. The sorting is changed before the graphic goes
// to the pool, and the reference is dropped so that this character no longer moves a pooled
// object.
void SubCharCtr::Land() {
  if (eng::GameObject* booster = boosterTrans.Get()) {
    if (auto* sr = booster->GetComponent<eng::SpriteRenderer>()) {
      sr->SetSortingLayer("Default");
      sr->SetSortingOrder(-3);
    }
    booster->transform().SetParent(nullptr);
    if (PoolObj::main != nullptr) PoolObj::main->SetObj(booster);
  }
  boosterTrans = nullptr;
  if (Bunllet* bullet = TheBullet()) bullet->SetSpecialBunllet(currentBoosterType, true, true);
  if (Gun* gun = TheGun()) gun->isSwitchingBooster = false;
}

void SubCharCtr::PlayCheerAnim() {
  eng::SkeletonAnimation* anim = skeletonAnimation.Get();
  if (anim == nullptr || !gameObject().ActiveInHierarchy()) return;
  isCheering = true;
  // Has to be read before the cheer replaces it on track 0; the loop is resumed by this name when
  // the cheer's duration has passed.
  lastAnimStr = anim->CurrentAnimationName(0);
  const std::string_view cheer = inUse ? cheerAnimStr_2 : cheerAnimStr_1;
  Play(cheer, false);
  eng::Ref<SubCharCtr> self(this);
  eng::DelayedCalls::After(anim->AnimationDuration(cheer), [self] {
    SubCharCtr* c = self.Get();
    if (c == nullptr) return;
    c->isCheering = false;
    if (!c->lastAnimStr.empty()) c->Play(c->lastAnimStr, true);
  });
}

}  // namespace game
