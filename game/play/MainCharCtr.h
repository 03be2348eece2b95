#pragma once
// The launcher character: a skeleton that holds the loaded bubble at its "root" bone, turns with the aim
// ("rotate" held between a quarter and three quarters of its length), throws ("throw", back to "idle"
// 0.75 s later), and celebrates or mourns at the end of the level. All animations play on track 0. The
// launcher reads `ballPos` every frame and starts the flight `throwBallTime` after ThrowBall. Main thread.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class SkeletonAnimation;
struct SkeletonBone;
}  // namespace eng

namespace game {

class MainCharCtr : public eng::Component {
 public:
  enum class CharacterState : std::int32_t { Idle = 0, Rotate = 1, Throw = 2, Fail = 3, Win = 4 };

  static constexpr std::string_view idleAnimStr = "idle";
  static constexpr std::string_view rotateAnimStr = "rotate";
  static constexpr std::string_view throwAnimStr = "throw";
  static constexpr std::string_view winAnimStr_1 = "celebrate";
  static constexpr std::string_view winAnimStr_2 = "celebrate2";
  static constexpr std::string_view loseAnimStr_1 = "fail";
  static constexpr std::string_view loseAnimStr_2 = "fail2";
  // Seconds from ThrowBall until the character is idle again.
  static constexpr float THROW_END = 0.75f;
  // Aim smoothing rate per second.
  static constexpr float AIM_RATE = 20.0f;

  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  // Shown during the throw, turned to the body's angle.
  eng::Ref<eng::GameObject> overrideBody;
  // Placed at the "root" bone every frame; ballPos is read from it.
  eng::Ref<eng::GameObject> ballBoneTrans;
  CharacterState state = CharacterState::Idle;
  // World position of the loaded bubble (the "root" bone).
  eng::Vec3 ballPos{};
  // The aim, -0.5..0.5, smoothed toward the pointer's horizontal direction.
  float aimAnimationNormalizedTarget = 0.0f;
  // Degrees the body returns from after an aim, and the timing of that return.
  float tempAngle = 0.0f;
  float maxGetBackDuration = 1.0f;
  float maxRotateAngle = 15.0f;
  float getBackDuration = 0.0f;
  float elapsed = 0.0f;
  // Seconds between the throw and the start of the shot.
  float throwBallTime = 0.3f;

  void StartAiming();
  void StopAiming();
  void ThrowBall();
  void StartWinAnimation();
  void StartLoseAnimation();
  void StartIdleAnimation();
  float GetThrowBallTime() const { return throwBallTime; }
  // The body bone's current rotation in degrees; 0 without a skeleton.
  float BodyRotation() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateLocal(eng::SkeletonAnimation& anim);
  void Loop(std::string_view name);
  void EndThrow();
  void HideOverrideBody();

  eng::SkeletonBone* root = nullptr;
  eng::SkeletonBone* body = nullptr;
  float throwRotation = 0.0f;
  eng::DelayHandle throwEnd{};
};

}  // namespace game
