#pragma once
// An achievement's view: its name, title, progress and reward. Taking the reward (once per view) grants it
// 0.25 s later, marks the achievement done under its title, slides the view off to the right and removes it.
// The Facebook achievement's button starts the social login. No shipped scene holds the view. Main thread
// only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/QuestRecords.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class AchievementQuest : public eng::Component {
 public:
  static constexpr float GRANT_AFTER = 0.25f;
  static constexpr float SLIDE_SECONDS = 0.25f;
  static constexpr float SLIDE_TO_X = 5.0f;
  static constexpr float REMOVE_AFTER = 0.5f;
  static constexpr float LOGIN_AFTER = 0.55f;

  Achievement achie;
  eng::Ref<eng::Text> txtName, txtTitle, txtProgress, txtValueReward;
  eng::Ref<eng::Image> imgIcon, imgProgress, imgReward;
  eng::Ref<eng::GameObject> objProgress, objGetReward;
  std::vector<std::string> iconSprites;

  void SetPropertyAchievement(const Achievement& a);
  void SetProgressBar(std::int32_t value);
  void SetIconAchie(std::int32_t typeIcon);
  void GetReward();
  void LoginFaceBook();

 private:
  bool counted_ = false;
  bool taken_ = false;
};

}  // namespace game
