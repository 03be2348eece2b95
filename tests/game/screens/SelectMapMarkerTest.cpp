// The map's start: the pages it builds, the start scroll at every shape, the marker and its walk after a win.
#include "tests/game/screens/SelectMapFixture.h"

#include "game/grid/GameDefine.h"

namespace game {
namespace {

// The rows sit on both sides of each step. From 9 to 10 the three values rise by one, since a page
// holds ten levels; at the top they stop at 300, so 2999 and 3000 give the same answer.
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

// Level 95 is the fifth on its page and gives 6. Level 90 is the last on its page, so the aim
// stays at 10 instead of moving on to the next page.
TEST(MapPages, ScrollAimsAtTheButtonAfterTheLevel) {
  EXPECT_EQ(MapHandle::ScrollChild(95), 6);
  EXPECT_EQ(MapHandle::ScrollChild(90), 10);
  EXPECT_EQ(MapHandle::ScrollChild(11), 2);
}

TEST_F(SelectMapTest, FreshInstallBuildsThreePagesWithOnlyTheFirstLevelOpen) {
  Open();
  ASSERT_EQ(map->chapters.size(), 3u);
  const float h = map->rtChildContent[0].Get()->sizeDelta.y;
  // The content is shorter than three whole pages: one page counts for a third of its height, so
  // pages 900 high would give 300 + 1800 = 2100.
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
  EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none);
  EXPECT_EQ(Settings::GetLevel(), 1) << "nor becomes the current level";
  Button(1)->OnClick();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 1");
}

// place on its page and whatever the screen's shape.
TEST_P(MapShapeTest, TheStartScrollShowsTheStoredLevelAndTheMarker) {
  struct Case {
    std::int32_t best, level;
  };
  // Most rows store the level after the best one, many of them near a page end such as 10 to 11.
  // The last row is a player back on level 12 after winning 60: the scroll must follow the stored
  // level, not the best.
  for (const Case c : {Case{0, 1}, Case{8, 9}, Case{9, 10}, Case{10, 11}, Case{11, 12}, Case{12, 13}, Case{19, 20},
                       Case{51, 52}, Case{52, 53}, Case{94, 95}, Case{588, 589}, Case{589, 590}, Case{599, 600},
                       Case{60, 12}}) {
    SCOPED_TRACE("stored level " + std::to_string(c.level) + ", best " + std::to_string(c.best));
    OpenAt(c.best, c.level);
    EXPECT_TRUE(LevelInView(c.level)) << "levels in view:" << Seen();
    EXPECT_TRUE(map->MarkerInView());
  }
}

// A win walks the marker to the next level; both ends of the walk are in view, from its start to its end.
TEST_P(MapShapeTest, TheMarkerWalksInsideTheView) {
  for (const std::int32_t won : {9, 10, 11, 12, 19, 20, 51, 52, 589}) {
    SCOPED_TRACE("won level " + std::to_string(won));
    // Set again for each win and before the map opens, because a finished walk leaves it cleared.
    // With it the marker begins on the level won, although the store already names the next one.
    GameManager::NEXT_LEVEL = true;
    OpenAt(won, won + 1);
    ASSERT_EQ(map->makerLevel, won);
    EXPECT_TRUE(map->MarkerInView());
    EXPECT_TRUE(LevelInView(won + 1)) << "levels in view:" << Seen();
    Seconds(3);
    ASSERT_EQ(map->makerLevel, won + 1);
    ASSERT_EQ(map->makerClip, "idle");
    EXPECT_TRUE(map->MarkerInView());
    EXPECT_TRUE(LevelInView(won + 1)) << "levels in view:" << Seen();
    // The walk ends with the next level's popup open, so it is put away before another win is
    // tried.
    map->HidePopupSelectLevel();
    Seconds(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Map, MapShapeTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so a name
                           // like 4:3 would become 4_3. The cast keeps negative char values out of
                           // isalnum, where they are undefined.
                           for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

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
  // Level 5 is open, as the best level is 10, so only the walk holds this press back. It is
  // dropped, not queued: at the end the popup and the store both name level 11.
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

// Opening level 3's popup is enough to store it, even when it is closed without playing. The next
// map then starts at 3, not at 15 or at the best level 14.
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

TEST_F(SelectMapTest, WinningLevel2999WalksTheMarkerToTheLastLevel) {
  // A full set of level files, so the map reaches level 3000.
  for (std::int32_t n = 0; n < GameDefine::MAX_LEVEL; ++n) eng::Resources::Provide(MapData::LevelPath(n), "{}");
  // The last level is remembered once found, so it has to be looked up again after files are
  // added. Paths count from 0: n = 2999 is the file of level 3000.
  MapHandle::ResetLastLevel();
  ASSERT_EQ(MapHandle::LastLevel(), GameDefine::MAX_LEVEL);
  eng::Prefs::SetInt("BestLevelFinish", 2999);
  Settings::SetLevel(3000);
  GameManager::NEXT_LEVEL = true;
  Open();
  ASSERT_EQ(map->chapters.size(), 300u);
  EXPECT_EQ(map->makerLevel, 2999);
  Seconds(3);
  EXPECT_EQ(map->makerLevel, 3000);
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(3000));
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3000");
  eng::Resources::ClearProvided();
}

}  // namespace
}  // namespace game
