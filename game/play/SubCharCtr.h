#pragma once
// The sidekick character beside the launcher: idles ("idle1", or "idle2" while it holds a free booster),
// appears with a booster, throws it into the launcher and cheers after big pops. The held booster graphic
// follows its "root" bone. All animations play on track 0. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class SkeletonAnimation;
struct SkeletonBone;
}  // namespace eng

namespace game {

class SubCharCtr : public eng::Component {
 public:
  static constexpr std::string_view idleAnimStr = "idle1";
  static constexpr std::string_view idleBallAnimStr = "idle2";
  static constexpr std::string_view throwAnimStr = "throw";
  static constexpr std::string_view appearAnimStr = "appear";
  static constexpr std::string_view cheerAnimStr_1 = "cheer1";
  static constexpr std::string_view cheerAnimStr_2 = "cheer2";
  // BoosterAppear's answer: seconds after which the booster graphic is handed over.
  static constexpr float APPEAR_HANDOVER = 0.325f;
  static constexpr float APPEAR_TO_IDLE = 0.65f;
  static constexpr float THROW_RELEASE = 0.5f;
  static constexpr float THROW_TO_IDLE = 0.25f;
  static constexpr float JUMP_POWER = 2.0f;
  static constexpr float JUMP_DURATION = 0.5f;

  eng::Ref<eng::SkeletonAnimation> skeletonAnimation;
  // Placed at the "root" bone; the held booster graphic sits there.
  eng::Ref<eng::GameObject> boosterViewPos;
  eng::Ref<eng::GameObject> boosterTrans;
  bool inUse = false;
  bool isCheering = false;
  std::string lastAnimStr;
  // The booster kind the held graphic stands for; the free booster bar sets it with the graphic.
  Bunllet::Type currentBoosterType = Bunllet::Type::Rainbow;

  float BoosterAppear();
  void ThrowBallToGun();
  void PlayCheerAnim();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Play(std::string_view name, bool loop);
  void Land();

  eng::SkeletonBone* root = nullptr;
};

}  // namespace game
