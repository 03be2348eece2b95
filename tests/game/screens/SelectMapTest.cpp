// The level-select map as the game builds it: pages built for the progress, the start scroll, the marker and
// its walk after a win, the level popup and its Play, the more-lives popup's refill and the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/grid/GameManager.h"
#include "game/screens/Chapter.h"
#include "game/screens/Level.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/Settings.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

TEST(MapPages, CountFollowsTheBestLevel) {
  struct Case {
    std::int32_t best, e, f, B;
  };
  for (const Case c : {Case{0, 1, 3, 2}, Case{1, 1, 3, 2}, Case{9, 1, 3, 2}, Case{10, 2, 4, 3}, Case{2979, 298, 300, 299},
                       Case{2989, 299, 300, 300}, Case{2999, 300, 300, 300}, Case{3000, 300, 300, 300}}) {
    const MapHandle::PageCount n = MapHandle::PagesFor(c.best);
    EXPECT_EQ(n.e, c.e) << c.best;
    EXPECT_EQ(n.f, c.f) << c.best;
    EXPECT_EQ(n.B, c.B) << c.best;
  }
}

TEST(MapPages, ScrollAimsAtTheButtonAfterTheLevel) {
  EXPECT_EQ(MapHandle::ScrollChild(95), 6);
  EXPECT_EQ(MapHandle::ScrollChild(90), 10);
  EXPECT_EQ(MapHandle::ScrollChild(11), 2);
}

class SelectMapTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    eng::Device::ClearQuit();
    GameManager::NEXT_LEVEL = false;
    Settings::retryOnLose = false;
    MapHandle::ResetLastLevel();
    RegisterMapTemplates();
    eng::SceneManager::Register(std::string(GameManager::SCENE_MAINSCENE), [this](eng::Scene&) { ++levelLoads; });
  }
  void TearDown() override {
    GameManager::NEXT_LEVEL = false;
    eng::Device::ClearQuit();
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  void Open() {
    BuildSelectMapScene();
    Frames(2);
    map = MapHandle::mapHandle;
    ASSERT_NE(map, nullptr);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  Level* Button(std::int32_t level) {
    Chapter* page = map->chapters.at(static_cast<std::size_t>(MapHandle::PageOf(level))).Get();
    return page->levels.at(static_cast<std::size_t>(MapHandle::ButtonOf(level))).Get();
  }
  eng::Vec2 MarkerSpot(std::int32_t level) {
    return Button(level)->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition + map->makerOffset;
  }
  eng::GameObject* MarkerPage() { return map->maker.Get()->transform().Parent(); }
  eng::GameObject* Page(std::int32_t index) { return &map->rtChildContent.at(static_cast<std::size_t>(index)).Get()->gameObject(); }
  bool LevelPopupShown() { return map->popupSelectLevel.Get()->gameObject().ActiveSelf(); }

  MapHandle* map = nullptr;
  int levelLoads = 0;
};

TEST_F(SelectMapTest, FreshInstallBuildsThreePagesWithOnlyTheFirstLevelOpen) {
  Open();
  ASSERT_EQ(map->chapters.size(), 3u);
  const float h = map->rtChildContent[0].Get()->sizeDelta.y;
  EXPECT_FLOAT_EQ(map->tfContent.Get()->sizeDelta.y, h / 3 + 2 * h);
  EXPECT_EQ(Button(1)->numberLevel, 1);
  EXPECT_EQ(Button(30)->numberLevel, 30);
  EXPECT_EQ(MarkerPage(), Page(0));
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(1));
  // The start page and its neighbour are on; the stored level is level 1.
  EXPECT_TRUE(Page(0)->ActiveSelf());
  EXPECT_TRUE(Page(1)->ActiveSelf());
  Button(2)->OnClick();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown()) << "a locked level opens nothing";
  Button(1)->OnClick();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 1");
}

TEST_F(SelectMapTest, AWinWalksTheMarkerToTheNextLevelAcrossPagesAndOpensItsPopup) {
  eng::Prefs::SetInt("BestLevelFinish", 10);
  Settings::SetLevel(11);
  eng::Prefs::SetInt("NumberStar11", 2);
  GameManager::NEXT_LEVEL = true;
  Open();
  ASSERT_EQ(map->chapters.size(), 4u);
  // The marker starts on the level just won and is moved onto the next page before it jumps.
  EXPECT_EQ(MarkerPage(), Page(1));
  EXPECT_FALSE(LevelPopupShown());
  Button(5)->OnClick();
  Seconds(0.3);
  EXPECT_FALSE(LevelPopupShown()) << "buttons wait while the marker walks";
  Seconds(0.6);
  EXPECT_EQ(map->makerClip, "jump-up");
  Seconds(2);
  EXPECT_EQ(map->makerClip, "idle");
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(11));
  EXPECT_FALSE(GameManager::NEXT_LEVEL);
  EXPECT_EQ(Settings::GetLevel(), 11);
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 11");
  EXPECT_TRUE(map->star_1.Get()->ActiveSelf());
  EXPECT_TRUE(map->star_2.Get()->ActiveSelf());
  EXPECT_FALSE(map->star_3.Get()->ActiveSelf());
}

TEST_F(SelectMapTest, AnEarlierLevelStaysTheStoredLevelAndTheMarkerStartsThere) {
  eng::Prefs::SetInt("BestLevelFinish", 14);
  Settings::SetLevel(15);
  Open();
  Button(3)->OnClick();
  Seconds(1);
  map->HidePopupSelectLevel();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown());
  EXPECT_EQ(Settings::GetLevel(), 3);
  Open();
  EXPECT_EQ(MarkerPage(), Page(0));
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(3));
}

TEST_F(SelectMapTest, OnlyShippedLevelsCanBeReached) {
  const std::int32_t last = MapHandle::LastLevel();
  ASSERT_GE(last, 1);
  eng::Prefs::SetInt("BestLevelFinish", last);
  Settings::SetLevel(last + 1);
  GameManager::NEXT_LEVEL = true;
  Open();
  EXPECT_EQ(Settings::GetLevel(), last) << "a stored level past the shipped ones goes back to the last";
  EXPECT_FALSE(MapHandle::IsUnlocked(last + 1));
  EXPECT_TRUE(MapHandle::IsUnlocked(last));
  Seconds(3);
  EXPECT_FALSE(LevelPopupShown()) << "no walk toward a level that does not ship";
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(last));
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

TEST_F(SelectMapTest, RefillIsPaidOncePerOpeningAndNeverWhenFull) {
  Open();
  eng::Prefs::SetInt("Coins", 25);
  Settings::SetLives(2);
  map->AddLive();
  map->ButtonBuyRefill();
  map->ButtonBuyRefill();
  EXPECT_EQ(eng::Prefs::GetInt("Coins"), 15);
  EXPECT_EQ(Settings::GetLives(), 5);
  Seconds(1);
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  map->AddLive();
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "full lives open no popup";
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

TEST_F(SelectMapTest, BackClosesTheOpenPopupElseHintsThenQuits) {
  Open();
  Button(1)->OnClick();
  Seconds(1);
  map->ButtonBack();
  Seconds(1);
  EXPECT_FALSE(LevelPopupShown());
  EXPECT_FALSE(eng::Device::QuitRequested());

  map->ButtonBack();
  EXPECT_TRUE(map->imgBackGame.Get()->gameObject().ActiveSelf());
  EXPECT_FALSE(eng::Device::QuitRequested());
  Seconds(2);
  EXPECT_FALSE(map->imgBackGame.Get()->gameObject().ActiveSelf()) << "the hint fades after 1.5 s";
  EXPECT_FALSE(map->exitGame);
  map->ButtonBack();
  Seconds(1);
  map->ButtonBack();
  EXPECT_TRUE(eng::Device::QuitRequested()) << "a second press during the hint quits";
}

}  // namespace
}  // namespace game
