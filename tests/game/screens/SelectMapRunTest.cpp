// The level-select map as the running game opens it through the loader: its references whole, and its
// background kept in step with the pages.
#include "tests/game/screens/GameRunFixture.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/BGFull.h"
#include "game/foundation/ScrollRectBG.h"
#include "game/screens/MapHandle.h"

namespace {

using game::MapHandle;

class SelectMapRunTest : public GameRunTest {
 protected:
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

}  // namespace
