#pragma once
// The streak character panel: a meter that fills with successful shots in a row. From three the counter shows,
// each of the 3rd, 4th and 5th pops a streak image, and at six the loaded bullet becomes the character's power
// bullet (PowerPop to SplashPop by character) and the bullet title shows it. A miss empties the streak. The
// scene holds it hidden: no shot reports to it, so only its set-up runs in play. Seconds of scaled game time.
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/play/Bunllet.h"

namespace eng {
class Animator;
class GameObject;
class Image;
}  // namespace eng

namespace game {

class CharacterCtr : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  enum class TypeCharacter : std::int32_t { Guitar = 0, FishMan = 1, ElephantGirl = 2, CandyBoy = 3, DogMan = 4 };
  struct CharacterInfor {
    std::string name;
    TypeCharacter type = TypeCharacter::Guitar;
    std::string counter;  // sprite name
  };
  struct StrickMode {
    std::int32_t mode = 0;
    std::array<std::string, 3> strickSprite;  // sprite names
  };
  static constexpr std::int32_t STREAK_FULL = 6;
  static constexpr std::int32_t COUNTER_FROM = 3;
  static constexpr float POP_IN = 0.35f;
  static constexpr float POP_HOLD = 0.5f;
  static constexpr float POP_OUT = 0.125f;

  std::vector<CharacterInfor> listCharacter;
  std::vector<StrickMode> listStrick;
  std::map<TypeCharacter, CharacterInfor> data;
  TypeCharacter typeCharacter = TypeCharacter::Guitar;
  eng::Ref<eng::Image> processImg;
  eng::Ref<eng::GameObject> counter;
  std::array<eng::Ref<eng::Image>, 3> strickImg;
  eng::Ref<eng::GameObject> effectProcess;
  eng::Ref<eng::Animator> anim;
  std::vector<float> listTarget{0.0f, 0.1f, 0.25f, 0.4f, 0.6f, 0.8f, 1.0f};
  float duration = 0.3f;
  std::int32_t count = 0;
  bool power = false;

  void UpdateProcess(bool success);
  void TurnOffProcess();
  void CharacterExplore();
  void CharacterIdle();
  void CharacterIdle_Special();
  void CharacterStare();
  void CharacterFire();
  void CharacterAngry();
  void CharacterSee();
  void CharacterHappy_1();
  void InstantCharacter(std::int32_t id);
  void SetCharacter(std::int32_t) {}
  Bunllet::Type GetBunlletType() const;
  static std::int32_t GetType(std::int32_t id);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RestartMeter();
  eng::Routine Meter();
  eng::Routine PopStreak(std::size_t index);
  bool CounterShown() const;
  eng::RoutineHandle meter_;
};

}  // namespace game
