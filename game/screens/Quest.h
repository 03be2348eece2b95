#pragma once
// A quest slot's view: the quest's title, its progress towards the slot's target, and its reward, taken
// with the get-reward button once the target is reached. The two non-daily slots pay double; the record
// itself keeps its value, so showing it again never doubles twice. A reward is granted once: a second
// press, or a press on a slot already completed, grants nothing. No shipped scene holds the view; scene
// data gives it its record. Main thread only.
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

class Quest : public eng::Component {
 public:
  // The slot the view shows.
  enum class TypeQuest : std::int32_t { DailyQuest = 0, Quest_1 = 1, Quest_2 = 2 };
  static constexpr std::int32_t GIFT_REWARD = 6;
  static constexpr float COMPLETE_LOOK_AFTER = 0.5f;

  TypeQuest type = TypeQuest::DailyQuest;
  QuestInfo questInfo;
  eng::Ref<eng::Text> txtTile, txtProgress, txtValueReward;
  eng::Ref<eng::Image> imgIconQuest, imgProgress, imgReward;
  eng::Ref<eng::GameObject> btnGetReward, objProgressbar, objCompleteReward;
  // Sprites by icon type and by reward type, from scene data.
  std::vector<std::string> iconQuestSprites, iconRewardSprites;

  void SetPropertyQuest(const QuestInfo& info);
  void SetProgressBar(std::int32_t value);
  void SetIconQuest(std::int32_t typeIcon);
  void SetIconReward(std::int32_t typeReward);
  // The get-reward button.
  void GetReward();

  // The value the view shows and pays: doubled on Quest_1 and Quest_2.
  std::int32_t RewardValue() const { return rewardValue_; }
  // "DailyQuest_Completed", "Quest_1_Completed" or "Quest_2_Completed".
  std::string CompletedKey() const;

 private:
  std::int32_t rewardValue_ = 0;
  bool claimable_ = false;
  bool counted_ = false;
  bool taken_ = false;
};

}  // namespace game
