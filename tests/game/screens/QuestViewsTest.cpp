// The views of the daily quests' side screens: the quest and achievement views with their rewards, and the
// daily gift's icon and caption.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/KeyValueStore.h"
#include "game/grid/GameManager.h"
#include "game/screens/AchievementQuest.h"
#include "game/screens/DailyGift.h"
#include "game/screens/LeftButton.h"
#include "game/screens/Quest.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

// Each test wires a view by hand on fresh objects, drives it through its own methods and reads
// back labels, active flags and stored values. A quest goes through a fixed path: SetPropertyQuest
// gives it a record, SetProgressBar may make it claimable, GetReward pays it out. The payout lands
// in eng::Prefs, and the number of claimable views in GameManager's counters. Both are shared by
// the views of a test, so the quest fixture clears them before and after each test.
class QuestViewsTest : public WorldTest {};

TEST_F(QuestViewsTest, TheDailyGiftShowsItsDaysIconAndCaption) {
  auto* obj = eng::GameObject::Create("DailyGift");
  auto* gift = obj->AddComponent<DailyGift>();
  auto* icon = eng::RectTransform::Create("Icon", obj);
  gift->imgIcon = icon->gameObject().AddComponent<eng::Image>();
  auto* caption = eng::RectTransform::Create("Caption", obj);
  gift->txtInfoIcon = caption->gameObject().AddComponent<eng::Text>();
  // The list is in day order, with the first entry for day 1: day 4 must pick the fourth entry,
  // "rainbow".
  gift->sIconDaily = {"ui_coin", "meteor", "ui_coin", "rainbow", "gold_3"};
  struct Day {
    int day;
    const char* caption;
    const char* sprite;
  };
  // Day 5 has to stay last: the check for day 6 after the loop expects day 5's caption and picture
  // to be still there.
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


// A quest view on a map side menu that allows rewards.
class QuestViewTest : public QuestViewsTest {
 protected:
  void SetUp() override {
    QuestViewsTest::SetUp();
    // The store and the two counters are global, so anything left by an earlier test would shift
    // the totals checked here.
    eng::Prefs::DeleteAll();
    GameManager::NUMBER_QUEST = 0;
    GameManager::NUMBER_ACHIE = 0;
    menu = eng::GameObject::Create("LeftButton")->AddComponent<LeftButton>();
  }
  void TearDown() override {
    GameManager::NUMBER_QUEST = 0;
    GameManager::NUMBER_ACHIE = 0;
    eng::Prefs::DeleteAll();
    QuestViewsTest::TearDown();
  }
  // Builds a quest view with its parts attached for the given slot. The slot is set before any
  // record is given, since it decides which target applies and whether the reward doubles.
  Quest* View(Quest::TypeQuest slot) {
    auto* obj = eng::GameObject::Create("Quest");
    auto* view = obj->AddComponent<Quest>();
    view->type = slot;
    auto text = [obj](const char* name) {
      return eng::RectTransform::Create(name, obj)->gameObject().AddComponent<eng::Text>();
    };
    view->txtTile = text("Title");
    view->txtProgress = text("Progress");
    view->txtValueReward = text("Reward");
    view->imgProgress = eng::RectTransform::Create("Bar", obj)->gameObject().AddComponent<eng::Image>();
    view->btnGetReward = eng::GameObject::Create("Get", obj);
    view->objProgressbar = eng::GameObject::Create("ProgressBar", obj);
    view->objCompleteReward = eng::GameObject::Create("Done", obj);
    // Both start hidden, so a test that later finds one active knows the view itself switched it
    // on.
    view->btnGetReward.Get()->SetActive(false);
    view->objCompleteReward.Get()->SetActive(false);
    return view;
  }
  // Turns seconds into frames at 60 a second, rounded to the nearest: 0.3 s runs 18 frames.
  // Without the added half, a product just under a whole number would lose a frame.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  LeftButton* menu = nullptr;
};

// The two targets differ, 10 for the daily slot and 50 for the others, so the progress text tells
// which one was used. The title also ends up in a stored key, "Get_Pop 50 bubbles".
QuestInfo Coins(std::int32_t value) {
  QuestInfo info;
  info.TITLE = "Pop 50 bubbles";
  info.progressDaily = 10;
  info.progressQuest = 50;
  info.typeReward = static_cast<std::int32_t>(TypeReward::coin);
  info.valueReward = value;
  return info;
}

// The two non-daily slots pay double; showing the record again must not double it twice.
TEST_F(QuestViewTest, OtherSlotsShowAndPayDoubleWithoutChangingTheRecord) {
  struct Case {
    Quest::TypeQuest slot;
    const char* shown;
    std::int32_t paid;
  };
  for (const Case c : {Case{Quest::TypeQuest::DailyQuest, "x20", 20}, Case{Quest::TypeQuest::Quest_1, "x40", 40},
                       Case{Quest::TypeQuest::Quest_2, "x40", 40}}) {
    // Coins and completion marks outlive a view. Without this the second case would find the first
    // one's 20 coins and read 60 instead of 40.
    eng::Prefs::DeleteAll();
    Quest* view = View(c.slot);
    const QuestInfo info = Coins(20);
    view->SetPropertyQuest(info);
    // Hands the view its own record back. Had the first call stored the doubled value, this one
    // would show "x80" for a reward of 20.
    view->SetPropertyQuest(view->questInfo);
    EXPECT_EQ(view->txtValueReward.Get()->text, c.shown);
    EXPECT_EQ(view->questInfo.valueReward, 20) << "the record keeps its value";
    // 60 is past both targets, 10 and 50, so the same call makes every slot claimable.
    view->SetProgressBar(60);
    view->GetReward();
    EXPECT_EQ(eng::Prefs::GetInt("Coins"), c.paid);
    Seconds(LeftButton::REWARD_PAUSE + 0.1);  // the side menu takes rewards again
  }
}

TEST_F(QuestViewTest, ProgressShowsTheSlotsTargetAndCountsOneClaimableQuest) {
  Quest* view = View(Quest::TypeQuest::Quest_1);
  view->SetPropertyQuest(Coins(5));
  view->SetProgressBar(20);
  EXPECT_EQ(view->txtProgress.Get()->text, "20/50");
  // The bar is filled by the share of the slot's target: 20 / 50 = 0.4.
  EXPECT_FLOAT_EQ(view->imgProgress.Get()->fillAmount, 0.4f);
  EXPECT_FALSE(view->btnGetReward.Get()->ActiveSelf());
  // Calls the claim directly although its button is hidden: GetReward must check the progress
  // itself.
  view->GetReward();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 0) << "nothing before the target";
  // Two updates past the target: the text stops at 50 and the counter goes up by one, not two.
  view->SetProgressBar(70);
  view->SetProgressBar(71);
  EXPECT_EQ(view->txtProgress.Get()->text, "50/50");
  EXPECT_TRUE(view->btnGetReward.Get()->ActiveSelf());
  EXPECT_EQ(GameManager::NUMBER_QUEST, 1) << "one quest to claim, however often it is shown";
}

// Repeats the claim at once, after the menu's pause, and from a second view of the same slot. A
// value of 5 doubles to 10 here, so any second payment would show as 20.
TEST_F(QuestViewTest, ARewardIsGrantedOncePerQuest) {
  Quest* view = View(Quest::TypeQuest::Quest_2);
  view->SetPropertyQuest(Coins(5));
  view->SetProgressBar(50);
  view->GetReward();
  view->GetReward();
  // Once the pause is over the menu no longer holds rewards back, so the next claim has to be
  // stopped by the quest's own state.
  Seconds(LeftButton::REWARD_PAUSE + 0.1);
  view->GetReward();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 10);
  // A claim leaves two marks: one under the slot's name and one under the quest's title.
  EXPECT_EQ(eng::Prefs::GetString("Quest_2_Completed"), "Completed");
  EXPECT_EQ(eng::Prefs::GetInt("Get_Pop 50 bubbles"), 1);
  EXPECT_EQ(GameManager::NUMBER_QUEST, 0);
  EXPECT_TRUE(view->objCompleteReward.Get()->ActiveSelf());
  EXPECT_FALSE(view->btnGetReward.Get()->ActiveSelf());

  Quest* again = View(Quest::TypeQuest::Quest_2);  // the same slot shown again before the next roll-over
  again->SetPropertyQuest(Coins(5));
  again->SetProgressBar(50);
  again->GetReward();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 10) << "a completed slot pays nothing more";
  EXPECT_EQ(GameManager::NUMBER_QUEST, 0);
}

TEST_F(QuestViewTest, AnAchievementPaysOnceThenLeavesTheList) {
  auto* obj = eng::GameObject::Create("Achievement");
  auto* view = obj->AddComponent<AchievementQuest>();
  view->txtProgress = eng::RectTransform::Create("Progress", obj)->gameObject().AddComponent<eng::Text>();
  view->txtValueReward = eng::RectTransform::Create("Reward", obj)->gameObject().AddComponent<eng::Text>();
  Achievement a;
  // Both strings become keys once the reward is paid: TITLE as it stands, NAME behind "Get_".
  a.NAME = "Reach level 10";
  a.TITLE = "reach_10";
  a.progress = 10;
  a.typeReward = static_cast<std::int32_t>(TypeReward::Rainbow);
  a.valueReward = 2;
  view->SetPropertyAchievement(a);
  EXPECT_EQ(view->txtValueReward.Get()->text, "x2");
  // A claim before any progress. The counter still reaches 1 afterwards, so this call has not used
  // up the achievement.
  view->GetReward();
  view->SetProgressBar(12);
  view->SetProgressBar(12);
  // Unlike a quest's, this progress is not cut to the target: 12 of 10 stays "12/10".
  EXPECT_EQ(view->txtProgress.Get()->text, "12/10");
  EXPECT_EQ(GameManager::NUMBER_ACHIE, 1);
  // Taken while the object is alive: the claim leads to its removal, after which the raw pointers
  // obj and view must not be used, while the Ref reads as null.
  eng::Ref<eng::GameObject> ref(obj);
  view->GetReward();
  view->GetReward();
  EXPECT_EQ(GameManager::NUMBER_ACHIE, 0);
  // The reward is in the store within 0.3 s, and the view is gone by 0.9 s in all, which leaves
  // time to check each separately.
  Seconds(0.3);
  EXPECT_EQ(eng::Prefs::GetInt("Rainbow"), 2);
  EXPECT_EQ(eng::Prefs::GetInt("reach_10"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("Get_Reach level 10"), 1);
  Seconds(0.6);
  EXPECT_FALSE(ref.Get()) << "the view is removed";
  EXPECT_EQ(eng::Prefs::GetInt("Rainbow"), 2) << "paid once";
}

}  // namespace
}  // namespace game
