// The level popup: a level button's press, the unlock-stage popup's way to it, Play with and without lives.
#include "tests/game/screens/SelectMapFixture.h"

namespace game {
namespace {

// A press on a locked level does nothing, whatever else is up. The side menu's padlock opens the unlock-stage
// popup (its card, the dark panel); its close goes to the popup of the stored level.
TEST_F(SelectMapTest, ALockedLevelDoesNothingAndThePadlockOpensTheUnlockStagePopup) {
  eng::Prefs::SetInt("BestLevelFinish", 4);
  Settings::SetLevel(3);
  Open();
  for (const std::int32_t locked : {6, 9, 12}) {
    Button(locked)->OnClick();
    Seconds(1);
    EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "level " << locked;
    EXPECT_FALSE(LevelPopupShown());
    EXPECT_FALSE(Shown(map->panel));
    EXPECT_EQ(Settings::GetLevel(), 3) << "a locked level does not become the current level";
  }
  EXPECT_EQ(eng::GameObject::Find("PopupUnlockStage"), nullptr) << "the card is not up before the padlock";

  eng::GameObject* padlock = eng::GameObject::Find("UnlockStage");
  ASSERT_NE(padlock, nullptr);
  ASSERT_NE(padlock->GetComponent<eng::Button>(), nullptr);
  padlock->GetComponent<eng::Button>()->onClick.Invoke();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::unlockStage);
  const eng::Ref<eng::GameObject> card(eng::GameObject::Find("PopupUnlockStage"));
  ASSERT_TRUE(card);
  EXPECT_TRUE(Shown(card));
  EXPECT_TRUE(Shown(map->panel));
  Button(9)->OnClick();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::unlockStage);

  map->ButtonCloseUnlockStage();
  map->ButtonCloseUnlockStage();
  Seconds(1);
  EXPECT_FALSE(Shown(card));
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
  Button(9)->OnClick();
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
}

TEST_F(SelectMapTest, PlayLoadsTheLevelWithLivesAndOffersLivesWithout) {
  Open();
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonPlay();
  Seconds(1);
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive()) << "entering a level takes no life";

  levelLoads = 0;
  Open();
  Settings::SetLives(0);
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonPlay();
  map->ButtonPlay();
  Seconds(1);
  EXPECT_EQ(levelLoads, 0);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  EXPECT_TRUE(map->popupMoreLives.Get()->gameObject().ActiveSelf());
  EXPECT_EQ(map->currentLiveNum.Get()->text, "0");
  // Closing the lives popup returns to the level the player meant to play.
  map->ExitPopupMoreLive();
  Seconds(1);
  EXPECT_FALSE(map->popupMoreLives.Get()->gameObject().ActiveSelf());
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
}

}  // namespace
}  // namespace game
