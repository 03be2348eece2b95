#pragma once
// The level-select map's side menu: opens and closes the settings panel (through its animator's "showsetting"
// and "hidesetting" triggers), quits the app, and grants the rewards and progress values that the quest and
// achievement views ask for. `leftButton` is the live instance while a map holds one. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

enum class TypeReward { none = 0, coin = 1, Rainbow = 2, Fireball = 3, Crusher = 4, Hawk_Eye = 5, Gift = 6 };
enum class TypeAchievement { none = 0, facebook = 1, reach_level = 2, complete_3_star = 3, total_star = 4 };

class LeftButton : public eng::Component {
 public:
  // Seconds the settings panel takes to leave; and that a reward keeps `isGetReward` clear.
  static constexpr float HIDE_SECONDS = 0.5f;
  static constexpr float REWARD_PAUSE = 1.0f;

  static inline LeftButton* leftButton = nullptr;

  eng::Ref<eng::GameObject> panelPopup;
  eng::Ref<eng::Animator> animPopup;
  bool isGetReward = true;
  bool clicked = false;

  void ButtonSetting();
  void HideSetting();
  void ButtonMainMenu();
  // coin adds `value` to "Coins"; the four boosters add it to their owned counts; other types store nothing.
  void Reward(TypeReward type, std::int32_t value);
  // reach_level: "BestLevelFinish" + 1; complete_3_star: the stars of `level`; total_star: the stars of the
  // 15 levels level - 13 .. level + 1; other types 0.
  static std::int32_t GetValueProgressBar(TypeAchievement type, std::int32_t level);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
