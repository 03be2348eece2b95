#pragma once
// The plain records that the quest, achievement and daily-gift views show; scene data fills them (no flow of
// the game does). Reward types are LeftButton's TypeReward values as ints.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct QuestInfo {
  std::string NAME;
  std::string TITLE;
  std::int32_t typeIconQuest = 0;
  // Target of the daily slot, and of the two other slots.
  std::int32_t progressDaily = 0;
  std::int32_t progressQuest = 0;
  std::int32_t typeReward = 0;
  std::int32_t valueReward = 0;
};

struct Achievement {
  std::string NAME;
  std::string TITLE;
  std::int32_t typeIcon = 0;
  std::int32_t progress = 0;
  std::int32_t typeReward = 0;
  std::int32_t valueReward = 0;
  std::int32_t level = 0;
  std::int32_t id = 0;
};

struct ListQuest {
  std::vector<QuestInfo> listQuest;
};

struct ListAchievement {
  std::vector<Achievement> listAchievement;
  std::vector<Achievement> listAchievementArea;
};

struct RateReward {
  std::string url;
  std::int32_t coin = 10;
};

struct VideoReward {
  std::int32_t coin = 10;
};

struct RewardInfo {
  RateReward rate_reward;
  VideoReward video_reward;
};

struct DailyReward {
  std::string time;
  std::string item;
};

}  // namespace game
