// The views of the daily quests' side screens: the daily gift's icon and caption.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/DailyGift.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

class QuestViewsTest : public WorldTest {};

TEST_F(QuestViewsTest, TheDailyGiftShowsItsDaysIconAndCaption) {
  auto* obj = eng::GameObject::Create("DailyGift");
  auto* gift = obj->AddComponent<DailyGift>();
  auto* icon = eng::RectTransform::Create("Icon", obj);
  gift->imgIcon = icon->gameObject().AddComponent<eng::Image>();
  auto* caption = eng::RectTransform::Create("Caption", obj);
  gift->txtInfoIcon = caption->gameObject().AddComponent<eng::Text>();
  gift->sIconDaily = {"ui_coin", "meteor", "ui_coin", "rainbow", "gold_3"};
  struct Day {
    int day;
    const char* caption;
    const char* sprite;
  };
  for (const Day d : {Day{1, "50 Gold", "ui_coin"}, Day{2, "Fire Ball x1", "meteor"}, Day{3, "50 Gold", "ui_coin"},
                      Day{4, "Rainbown x1", "rainbow"}, Day{5, "100 Gold", "gold_3"}}) {
    gift->dateReward = d.day;
    gift->SetIconDaily();
    EXPECT_EQ(gift->txtInfoIcon.Get()->text, d.caption) << "day " << d.day;
    EXPECT_EQ(gift->imgIcon.Get()->sprite->texture, eng::Graphics::GetSprite(d.sprite)->texture) << "day " << d.day;
  }
  gift->dateReward = 6;  // no such day: the view keeps what it showed
  gift->SetIconDaily();
  EXPECT_EQ(gift->txtInfoIcon.Get()->text, "100 Gold");
  EXPECT_EQ(gift->imgIcon.Get()->sprite->texture, eng::Graphics::GetSprite("gold_3")->texture);
}

}  // namespace
}  // namespace game
