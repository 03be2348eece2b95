// The more-lives popup (its refill, its video, its countdown) and the coin popup.
#include "tests/game/screens/SelectMapFixture.h"

#include <set>
#include "engine/core/DateTime.h"
#include "engine/i18n/Localization.h"
#include "game/screens/LeftButton.h"
#include "game/screens/LiveDisplay.h"
#include "game/screens/LiveHandler.h"

namespace game {
namespace {

// A refill costs 10 coins, and a second press in the same opening charges nothing more: 25 coins
// become 15, not 5.
TEST_F(SelectMapTest, RefillIsPaidOncePerOpeningAndNeverWhenFull) {
  Open();
  eng::Prefs::SetInt("Coins", 25);
  Settings::SetLives(2);
  map->AddLive();
  map->ButtonBuyRefill();
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 15);
  // The lives fill once the three hearts have flown to the counter; then the popup closes.
  ASSERT_NE(eng::GameObject::Find("LiveBonusEffect"), nullptr);
  Seconds(3);
  EXPECT_EQ(Settings::GetLives(), 5);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_EQ(eng::GameObject::Find("LiveBonusEffect"), nullptr) << "the effect goes when it is done";
  map->AddLive();
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "full lives open no popup";
  // This press comes with no popup up and 5 lives, so the refusal has to come from the refill call
  // itself.
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 15);
  // Too few coins pays nothing.
  eng::Prefs::SetInt("Coins", 9);
  Settings::SetLives(1);
  map->AddLive();
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  EXPECT_EQ(Settings::GetLives(), 1);
}

// Follows one detour: level 4's popup, Play without lives, the lives popup, a refill that 9 coins
// cannot pay, the coin popup. Back from there leads to level 4 again, not to the lives popup in
// between.
TEST_F(SelectMapTest, ARefillWithoutCoinsGoesToTheCoinPopupAndBackToTheLevel) {
  eng::Prefs::SetInt("Coins", 9);
  OpenPopupOf(4);
  Settings::SetLives(0);
  map->ButtonPlay();
  Seconds(1);
  ASSERT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  map->ButtonBuyRefill();
  // The switch is delayed: 0.3 seconds after the press the lives popup is still the current one,
  // and by 0.7 seconds the coin popup has replaced it.
  Seconds(0.3);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
  Seconds(0.4);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupGold);
  EXPECT_FALSE(Shown(map->popupMoreLives));
  EXPECT_FALSE(LevelPopupShown()) << "one map popup at a time";
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 9);
  map->ButtonBack();
  Seconds(1.5);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 4");
  EXPECT_EQ(levelLoads, 0);
}

// The more-lives popup and the top bar's counter read one countdown: in every frame they show the same time,
// counting down lives and an hour of unlimited lives alike.
TEST_F(SelectMapTest, TheLivesPopupShowsTheTopBarsCountdown) {
  const std::int64_t now = *eng::DateTime::FromParts({2026, 9, 1, 12, 0, 0});
  for (const bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited ? "unlimited lives" : "lives refilling");
    // Both passes start from the same instant; the first one leaves the clock 21 seconds later (30
    // steps of 0.7 seconds).
    eng::DateTime::SetNowOverride(now);
    Settings::SetLives(3);
    LiveHandler::SetTimeStamp(now - 10 * eng::DateTime::TICKS_PER_SECOND);
    Settings::SetUnLimitLive(unlimited ? 1 : 0);
    Settings::SetTimeUnLimitLive(unlimited ? eng::DateTime::TICKS_PER_HOUR : 0);
    Open();
    Seconds(0.5);
    map->AddLive();
    const eng::Text* counter = map->liveDisplay.Get()->timeLeftText.Get();
    const eng::Text* popup = map->currentTimeleft.Get();
    std::set<std::string> shown;
    for (int step = 1; step <= 30; ++step) {
      // The clock moves 0.7 seconds a step, out of line with whole seconds, and one to four frames
      // follow, so a text that updates later than the other can show up as a difference.
      // Multiplying before dividing by 10 keeps the ticks exact.
      eng::DateTime::SetNowOverride(now + step * eng::DateTime::TICKS_PER_SECOND * 7 / 10);
      Frames(1 + step % 4);
      EXPECT_EQ(popup->text, counter->text) << "at step " << step;
      shown.insert(counter->text);
    }
    EXPECT_GT(shown.size(), 5u) << "the countdown ran";
    map->ExitPopupMoreLive();
    Seconds(1);
  }
  eng::DateTime::SetNowOverride(std::nullopt);
}

// The side menu's settings dim the map as the map's other popups do; the coin count reads on its light card.
TEST_F(SelectMapTest, TheSettingsDimTheMapAndTheCoinCountIsDarkOnItsCard) {
  Open();
  LeftButton::leftButton->ButtonSetting();
  Seconds(1);
  EXPECT_TRUE(map->panel.Get()->ActiveSelf());
  LeftButton::leftButton->HideSetting();
  Seconds(1);
  EXPECT_FALSE(map->panel.Get()->ActiveSelf());

  eng::Prefs::SetInt("Coins", 42);
  map->AddCoin();
  Seconds(1);
  const eng::GameObject* card = eng::GameObject::Find("PopupCoins");
  ASSERT_NE(card, nullptr);
  const eng::Text* count = nullptr;
  for (const eng::Text* t : card->GetComponentsInChildren<eng::Text>()) {
    if (t->text == "42") count = t;
  }
  ASSERT_NE(count, nullptr);
  const eng::Color ink = count->color;
  // The weights add up to 1, so this is the ink's brightness from 0 for black to 1 for white. A
  // middle grey of 0.5 would already fail.
  EXPECT_LT(0.3f * ink.r + 0.59f * ink.g + 0.11f * ink.b, 0.45f) << "a light count on the cream card";
}

TEST_F(SelectMapTest, TheLivesPopupOffersTheVideoOnlyWhenOneIsLoaded) {
  Open();
  Settings::SetLives(1);
  map->AddLive();
  EXPECT_FALSE(map->moreliveBtn.Get()->interactable);
  EXPECT_EQ(map->moreLivetxt.Get()->text, eng::Localization::Shared().GetLocalizeString("NoVideo"));
  // The popup is closed before the video becomes ready and opened again after, so the test covers
  // its state at opening, not a change while it is up.
  map->ExitPopupMoreLive();
  Seconds(1);
  ads->videoReady = true;
  map->AddLive();
  EXPECT_TRUE(map->moreliveBtn.Get()->interactable);
  EXPECT_EQ(map->moreLivetxt.Get()->text, eng::Localization::Shared().GetLocalizeString("WatchVideo"));
  // Watching only asks for the video; the lives are checked after Reward, with 3 seconds for them
  // to fill and the popup to close.
  map->WatchVideo();
  ASSERT_EQ(ads->videos, std::vector<std::string>{"get_more_lives"});
  ads->Reward();
  Seconds(3);
  EXPECT_EQ(Settings::GetLives(), Settings::GetMaxLive());
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_FALSE(GameManager::showReFillVideo);
}

}  // namespace
}  // namespace game
