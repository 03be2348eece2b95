// The level-select map as the running game opens it through the loader: its references whole, its background
// kept in step with the pages, and its way back from a level that cannot be played.
#include "tests/game/screens/GameRunFixture.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/BGFull.h"
#include "game/foundation/ScrollRectBG.h"
#include "game/grid/MapData.h"
#include "game/screens/Chapter.h"
#include "game/screens/Level.h"
#include "game/screens/Settings.h"
#include "game/screens/MapHandle.h"

namespace {

using game::MapHandle;

class SelectMapRunTest : public GameRunTest {
 protected:
  void TearDown() override {
    eng::Resources::ClearProvided();
    GameRunTest::TearDown();
  }
  MapHandle* OpenMap() {
    // The scene being left may be the map itself: wait for the map of the scene opened now.
    const std::uint64_t before = eng::SceneManager::OpenedCount();
    game::Loading::load->LoadScene(std::string(game::GameManager::SCENE_SELECTMAP), false);
    const auto opened = [before] { return ActiveSceneIs("SelectMap") && InSceneOpenedAfter(MapHandle::mapHandle, before); };
    if (!RunUntil(opened, 600)) return nullptr;
    Frames(3);
    return MapHandle::mapHandle;
  }
  static std::vector<bool> PiecesOn(const game::BGFull& bg, std::size_t count) {
    std::vector<bool> on;
    for (std::size_t i = 0; i < count; ++i) on.push_back(bg.scrollBgs.at(i).Get()->gameObject().ActiveSelf());
    return on;
  }
};

TEST_F(SelectMapRunTest, TheMapIsWiredAndItsBackgroundFollowsTheBuiltPages) {
  MapHandle* map = OpenMap();
  ASSERT_NE(map, nullptr);
  std::string gaps;
  for (const eng::WiringGap& gap : eng::Wiring::CheckScene("SelectMap")) gaps += "\n  " + gap.Text();
  EXPECT_TRUE(gaps.empty()) << gaps;

  ASSERT_NE(map->Background(), nullptr);
  EXPECT_EQ(map->Background()->transform().Parent(), &map->tfContentBG.Get()->gameObject());
  const game::BGFull* bg = map->Background()->GetComponent<game::BGFull>();
  ASSERT_NE(bg, nullptr);
  ASSERT_GT(bg->scrollBgs.size(), 3u);
  // A fresh install builds 3 of the 300 pages: the background's content keeps a hundredth of its height.
  // The pictures stand one step apart (each a little taller, overlapping the next).
  const float pieceHeight = bg->scrollBgs[1].Get()->anchoredPosition.y - bg->scrollBgs[0].Get()->anchoredPosition.y;
  EXPECT_GE(bg->scrollBgs[0].Get()->sizeDelta.y, pieceHeight) << "no gap between neighbouring pictures";
  EXPECT_FLOAT_EQ(map->tfContentBG.Get()->Rect().height,
                  pieceHeight * static_cast<float>(bg->scrollBgs.size()) / 100);
  // At the bottom of the map the lowest picture is on screen and the one above it within the quarter margin.
  EXPECT_EQ(PiecesOn(*bg, 3), (std::vector<bool>{true, true, false}));

  // With 13 pages built the background is a 23rd of its height, and a scroll of the map to either end moves
  // the background there too, switching the pictures it then shows.
  eng::Prefs::SetInt("BestLevelFinish", 100);
  eng::Prefs::SetInt("level", 101);
  map = OpenMap();
  ASSERT_NE(map, nullptr);
  bg = map->Background()->GetComponent<game::BGFull>();
  EXPECT_FLOAT_EQ(map->tfContentBG.Get()->Rect().height, pieceHeight * static_cast<float>(bg->scrollBgs.size()) / 23);
  eng::ScrollRect* view = map->scrollRectMap.Get();
  eng::ScrollRect* bgView = map->scrollRectBGScript.Get()->scrollRectBG.Get();
  const auto scrollTo = [&](float y) {
    view->SetNormalizedPosition({0, y});
    view->SetVelocity({0, -200});
    Frames(1);
  };
  scrollTo(0);
  EXPECT_NEAR(bgView->NormalizedPosition().y, 0, 0.01);
  EXPECT_EQ(PiecesOn(*bg, 7), (std::vector<bool>{true, true, false, false, false, false, false}));
  scrollTo(1);
  EXPECT_NEAR(bgView->NormalizedPosition().y, 1, 0.01);
  EXPECT_EQ(PiecesOn(*bg, 7), (std::vector<bool>{false, false, false, false, false, true, true}));
}

// Play on a level whose file is there but cannot make a level: the game says so in its log, goes back to the
// map and charges no life; the store keeps its level.
TEST_F(SelectMapRunTest, PlayOnALevelThatCannotBeReadReturnsToTheMapWithALine) {
  eng::Resources::Provide(game::MapData::LevelPath(1), "{\"bubbles\": [");
  eng::Prefs::SetInt("BestLevelFinish", 1);
  eng::Prefs::SetInt("level", 2);
  MapHandle* map = OpenMap();
  ASSERT_NE(map, nullptr);
  const int lives = game::Settings::GetLives();
  map->chapters.at(0).Get()->levels.at(1).Get()->OnClick();
  Frames(60);
  ASSERT_EQ(map->showPopup, MapHandle::PopupShow::popupLevel);
  eng::LogCapture log;
  const std::uint64_t before = eng::SceneManager::OpenedCount();
  map->ButtonPlay();
  ASSERT_TRUE(RunUntil([] { return ActiveSceneIs(game::MAIN_SCENE); }, 600)) << "Play opens the level";
  EXPECT_TRUE(RunUntil([before] { return ActiveSceneIs("SelectMap") && InSceneOpenedAfter(MapHandle::mapHandle, before); }, 600))
      << "back on the map";
  EXPECT_EQ(log.Count("level 2 failed to load; returning to the map", eng::LogLevel::Error), 1);
  EXPECT_EQ(game::Settings::GetLives(), lives) << "no life for a level never played";
  EXPECT_EQ(eng::Prefs::GetInt("level"), 2);
}

}  // namespace
