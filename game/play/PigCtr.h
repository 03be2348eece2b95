#pragma once
// The idle life of the creature graphics, driven by an animator of named triggers: `PigCtr` for a creature that
// can fall with its cell (the nestling: its parent object's physics body says when it falls) and
// `PigCenterCtr` for the creature that stays in place (the centre creature). Each runs from its own frame
// callback; no other code calls them. Their animator's states play the creature's skeleton clips on track 1,
// over the base idle the creature's graphic controller keeps on track 0 (CreatureAnimCtr), so the two never
// fight over a track. Seconds of scaled game time. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class AnimatorDefinition;
class Body2D;
class SkeletonAnimation;
}  // namespace eng

namespace game {

// Joins a creature's animator to its skeleton: entering a state plays that state's clip once on track 1, and
// the "Idle" state clears the track. The clip names by state are designer data.
struct CreatureAnimator {
  static constexpr int TRACK = 1;
  static constexpr const char* RESOURCE = "Data/creature_animator";
  // The shared definition and clips (read once); null when the data cannot be read (logged).
  static std::shared_ptr<const eng::AnimatorDefinition> Definition();
  static const std::map<std::string, std::string>& Clips();
  // Adds the animator to `skeleton`'s object and wires its states to the skeleton.
  static eng::Animator* Attach(eng::SkeletonAnimation& skeleton);
};

class PigCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class State : std::int32_t { Idle = 0, Fun1 = 1, Fun2 = 2, Scare = 3, Wait = 4 };
  static constexpr float WAKE_AFTER = 4.0f;
  static constexpr float SCARE_SECONDS = 4.0f;
  static constexpr float FUN_BELOW_Y = 12.5f;
  static constexpr float FALLING_SPEED = -0.8f;

  eng::Ref<eng::Animator> anim;
  State state = State::Wait;
  bool waiting = false;

  void PlayScare(bool isPlaySound);
  void PlayIdle();
  void PlayFun1();
  void PlayFun2();
  void SetLayer();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  eng::Routine FunLoop();
  eng::Routine BackToIdle(float seconds);
  void Trigger(const char* name);
  const eng::Body2D* ParentBody() const;
};

class PigCenterCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class State : std::int32_t { Idle = 0, Fun1 = 1, Fun2 = 2, Scare = 3, Hit = 4 };

  eng::Ref<eng::Animator> anim;
  State state = State::Idle;
  bool waiting = false;

  void PlayIdle();
  void PlayFun1();
  void PlayFun2();
  void PlayScare();
  void PlayHit();
  void SetLayer();

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override { waiting = false; }

 private:
  eng::Routine FunLoop();
  void Trigger(const char* name);
};

}  // namespace game
