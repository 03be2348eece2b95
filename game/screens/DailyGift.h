#pragma once
// The daily gift's view: the icon and caption of the gift of day `dateReward` (1..5). No shipped scene holds
// it. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class DailyGift : public eng::Component {
 public:
  enum class TypeRewardDaily : std::int32_t { _50_gold = 0, fire_ball = 1, rainbown = 2, _100_gold = 3 };
  struct DailyInfo {
    std::string name;
    TypeRewardDaily typeReward = TypeRewardDaily::_50_gold;
    eng::Ref<eng::GameObject> mask;
    eng::Ref<eng::GameObject> completed;
  };

  std::int32_t dateReward = 1;
  eng::Ref<eng::Image> imgIcon;
  eng::Ref<eng::Text> txtInfoIcon;
  // One per day, from day 1.
  std::vector<std::string> sIconDaily;
  std::array<DailyInfo, 5> Daily_5{};

  void SetIconDaily();
  // The caption of a day's gift; empty for a day that has none.
  static std::string Caption(std::int32_t day);
};

}  // namespace game
