// Which levels the map lets a player reach: only levels with a level file, whatever the store holds.
#include "tests/game/screens/SelectMapFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Paths.h"
#include "tests/support/AssetCopy.h"

namespace game {
namespace {

TEST_F(SelectMapTest, OnlyLevelsWithAFileCanBeReachedAndTheStoreKeepsItsLevel) {
  const std::int32_t last = MapHandle::LastLevel();
  ASSERT_GE(last, 1);
  // The last level won: the store names the next one, which has no file yet.
  eng::Prefs::SetInt("BestLevelFinish", last);
  Settings::SetLevel(last + 1);
  GameManager::NEXT_LEVEL = true;
  Open();
  EXPECT_EQ(Settings::GetLevel(), last + 1) << "the store keeps the level after the last";
  EXPECT_FALSE(MapHandle::IsUnlocked(last + 1));
  EXPECT_TRUE(MapHandle::IsUnlocked(last));
  Seconds(3);
  EXPECT_FALSE(LevelPopupShown()) << "no walk toward a level that has no file";
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(last));
  EXPECT_EQ(Settings::GetLevel(), last + 1);
  EXPECT_EQ(Settings::GetBestLevel(), last);
}

// A store from a build with more levels: the map shows the player at the last level there is, and neither
// the stored level nor the best level goes down.
TEST_F(SelectMapTest, AStoreFromABuildWithMoreLevelsKeepsItsProgress) {
  const std::int32_t last = MapHandle::LastLevel();
  ASSERT_LT(last, 959);
  eng::Prefs::SetInt("BestLevelFinish", 959);
  Settings::SetLevel(960);
  Open();
  Seconds(2);
  EXPECT_EQ(map->makerLevel, last);
  EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(last));
  EXPECT_FALSE(MapHandle::IsUnlocked(last + 1));
  EXPECT_EQ(eng::Prefs::GetInt("level"), 960);
  EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), 959);
}

// Levels are found by their own files: one far past the shipped ones, with none between, is the last level.
TEST_F(SelectMapTest, ALevelFileFarPastTheOthersIsTheLastLevel) {
  const std::int32_t shipped = MapHandle::LastLevel();
  const std::int32_t far = shipped + 7;
  eng::Resources::Provide(MapData::LevelPath(far - 1), "{}");
  MapHandle::ResetLastLevel();
  EXPECT_EQ(MapHandle::LastLevel(), far);
  eng::Prefs::SetInt("BestLevelFinish", far - 1);
  Settings::SetLevel(far);
  Open();
  EXPECT_TRUE(MapHandle::IsUnlocked(far));
  EXPECT_EQ(map->makerLevel, far);
  Button(far)->OnClick();
  Seconds(1);
  EXPECT_TRUE(LevelPopupShown());
  EXPECT_EQ(Settings::GetLevel(), far);
  eng::Resources::ClearProvided();
}

// A build that ships three levels, and players whose stores are past them: one who won the three here (level 4,
// best 3) and one from a build with more levels (level 54, best 53). Neither store is ever written by the map,
// and no popup of a level without a file opens, however the map is reached.
class PastTheLastLevelTest : public SelectMapTest {
 protected:
  struct Store {
    std::int32_t level, best;
  };
  static constexpr Store STORES[] = {{4, 3}, {54, 53}};
  static constexpr std::int32_t LAST = 3;

  void SetUp() override {
    SelectMapTest::SetUp();
    copy_ = std::filesystem::temp_directory_path() / ("bubble-three-levels-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy_);
    MakeAssetCopyWithLevels(copy_, LAST);
    eng::Paths::SetAssetDir(copy_.string());
    MapHandle::ResetLastLevel();
    ASSERT_EQ(MapHandle::LastLevel(), LAST);
  }
  void TearDown() override {
    eng::Resources::ClearProvided();
    eng::Paths::SetAssetDir("");
    SelectMapTest::TearDown();
    std::filesystem::remove_all(copy_);
  }
  void OpenOn(Store s) { OpenAt(s.best, s.level); }
  // Runs `seconds`, failing at any frame whose level popup offers another level than `offered`.
  void Watch(double seconds, std::int32_t offered = LAST) {
    const std::string title = "Level " + std::to_string(offered);
    std::string wrong;
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Frames(1);
      if (LevelPopupShown() && map->txtTileLevel.Get()->text != title) wrong = map->txtTileLevel.Get()->text;
    }
    EXPECT_EQ(wrong, "") << "the level popup offers another level than " << offered;
  }
  void ExpectStoreKept(Store s) {
    EXPECT_EQ(eng::Prefs::GetInt("level"), s.level);
    EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), s.best);
  }
  void PressUnlockStage() { eng::GameObject::Find("UnlockStage")->GetComponent<eng::Button>()->onClick.Invoke(); }
  void CloseLevelPopup(std::int32_t offered = LAST) {
    map->HidePopupSelectLevel();
    Watch(1, offered);
  }

  std::filesystem::path copy_;
};

TEST_F(PastTheLastLevelTest, TheUnlockStageCloseOffersTheLastLevel) {
  for (const Store s : STORES) {
    SCOPED_TRACE("stored level " + std::to_string(s.level));
    OpenOn(s);
    EXPECT_EQ(map->makerLevel, LAST);
    PressUnlockStage();
    Watch(1);
    ASSERT_EQ(map->showPopup, MapHandle::PopupShow::unlockStage);
    map->ButtonCloseUnlockStage();
    Watch(1);
    ASSERT_TRUE(LevelPopupShown());
    EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
    ExpectStoreKept(s);
    // The back key takes the same way.
    CloseLevelPopup();
    PressUnlockStage();
    Watch(1);
    map->ButtonBack();
    Watch(1);
    EXPECT_TRUE(LevelPopupShown());
    ExpectStoreKept(s);
  }
}

// The map after a win (the walk) or after a lost level's retry: the marker stays on the last level, no walk
// runs toward a level with no file, and the retry offers the last level.
TEST_F(PastTheLastLevelTest, TheMapStartOffersNoLevelWithoutAFile) {
  for (const Store s : STORES) {
    for (const bool retry : {false, true}) {
      SCOPED_TRACE("stored level " + std::to_string(s.level) + (retry ? ", a retry" : ", after a win"));
      GameManager::NEXT_LEVEL = true;
      Settings::retryOnLose = retry;
      OpenOn(s);
      Watch(3);
      EXPECT_EQ(map->makerLevel, LAST);
      EXPECT_EQ(map->maker.Get()->anchoredPosition, MarkerSpot(LAST));
      EXPECT_EQ(LevelPopupShown(), retry);
      EXPECT_FALSE(GameManager::NEXT_LEVEL);
      ExpectStoreKept(s);
    }
  }
}

// A tap opens only levels that have a file and writes nothing; the more-lives popup goes back to the level
// tapped; Play plays it, storing it as the level played.
TEST_F(PastTheLastLevelTest, ATapOffersOnlyLevelsThatLoad) {
  for (const Store s : STORES) {
    SCOPED_TRACE("stored level " + std::to_string(s.level));
    levelLoads = 0;
    OpenOn(s);
    for (const std::int32_t locked : {LAST + 1, s.level}) {
      if (static_cast<std::size_t>(MapHandle::PageOf(locked)) >= map->chapters.size()) continue;
      Button(locked)->OnClick();
      Watch(1);
      EXPECT_EQ(map->showPopup, MapHandle::PopupShow::none) << "level " << locked;
    }
    for (const std::int32_t level : {2, LAST}) {
      Button(level)->OnClick();
      Watch(1, level);
      ASSERT_TRUE(LevelPopupShown());
      EXPECT_EQ(map->txtTileLevel.Get()->text, "Level " + std::to_string(level));
      ExpectStoreKept(s);
      CloseLevelPopup(level);
    }
    Settings::SetLives(0);
    Button(LAST)->OnClick();
    Watch(1);
    map->ButtonPlay();
    Watch(1);
    ASSERT_EQ(map->showPopup, MapHandle::PopupShow::popupLive);
    map->ExitPopupMoreLive();
    Watch(1);
    ASSERT_TRUE(LevelPopupShown());
    EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 3");
    EXPECT_EQ(levelLoads, 0);
    ExpectStoreKept(s);

    Settings::SetLives(Settings::GetMaxLive());
    map->ButtonPlay();
    Seconds(1);  // the level's scene replaces the map
    EXPECT_EQ(levelLoads, 1);
    EXPECT_EQ(eng::Prefs::GetInt("level"), LAST) << "the level played is stored";
    EXPECT_EQ(eng::Prefs::GetInt("BestLevelFinish"), s.best);
  }
}

// The store kept its level: once the build ships the next level file, the map walks to it and offers it as
// for any other level.
TEST_F(PastTheLastLevelTest, ALevelFileAddedLaterOpensAsAnyOther) {
  const Store s{LAST + 1, LAST};
  std::ifstream in(std::filesystem::path(BUBBLE_ASSET_DIR) / "leveldragon" / "level_3.json");
  const std::string level4((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(level4.empty());
  eng::Resources::Provide(MapData::LevelPath(LAST), level4);
  MapHandle::ResetLastLevel();
  ASSERT_EQ(MapHandle::LastLevel(), LAST + 1);

  OpenOn(s);
  EXPECT_EQ(map->makerLevel, LAST + 1);
  PressUnlockStage();
  Watch(1, LAST + 1);
  map->ButtonCloseUnlockStage();
  Watch(1, LAST + 1);
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 4");

  GameManager::NEXT_LEVEL = true;
  OpenOn(s);
  EXPECT_EQ(map->makerLevel, LAST);
  Watch(3, LAST + 1);
  EXPECT_EQ(map->makerLevel, LAST + 1) << "the walk to the new level";
  ASSERT_TRUE(LevelPopupShown());
  EXPECT_EQ(map->txtTileLevel.Get()->text, "Level 4");
  ExpectStoreKept(s);
}

}  // namespace
}  // namespace game
