// The board's top rows seen whole below the level's top bar, in the real gameplay scene, at phone shapes and at
// tablets with a top inset (the bar comes down by the inset; a tablet's canvas is matched by height and the
// thin-screen lowering of the board does not run there). Fixture level: a red top row over a green one.
#include "tests/game/screens/GameRunFixture.h"

#include <algorithm>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/grid/MapData.h"
#include "game/items/Item.h"
#include "game/play/MapMove.h"

namespace {

using game::TypeItem;

constexpr std::int32_t LEVEL = 2;  // no tutorial

std::string TwoRowLevel() {
  std::string cells;
  for (int y = 1; y <= 2; ++y)
    for (int x = 0; x < 11; ++x)
      cells += (cells.empty() ? "" : ", ") + std::string("{\"id\": ") + (y == 1 ? "3" : "2") + ", \"x\": " +
               std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
  return "{\"id\": 2, \"steps_num\": 30, \"target_bubbles\": {\"type_4\": 11}, \"target_scores\": [100, 200, 300], "
         "\"bubbles\": [" + cells + "]}";
}

struct BoardShape {
  const char* name;
  eng::Vec2 screen;
  float top, bottom;  // the safe area's insets, pixels
  bool phone;         // the board stands where the thin-screen rule alone puts it
};

void PrintTo(const BoardShape& s, std::ostream* os) { *os << s.name; }

class BoardTopRowRunTest : public GameRunTest, public ::testing::WithParamInterface<BoardShape> {
 protected:
  void SetUp() override {
    eng::Resources::Provide(game::MapData::LevelPath(LEVEL - 1), TwoRowLevel());
    GameRunTest::SetUp();
  }
  void TearDown() override {
    GameRunTest::TearDown();
    eng::UISystem::SetScreen({540, 960}, {0, 0, 540, 960});
    eng::Resources::ClearProvided();
  }
};

// The lowest screen row (pixels) that the top bar, the strip above it or a piece on the bar reaches.
float BarBottom(const game::CameraControl& fitting) {
  const eng::RectTransform* bar = fitting.topRec.Get();
  float lowest = 1e9f;
  if (!bar) return lowest;
  for (const eng::RectTransform* piece : bar->gameObject().GetComponentsInChildren<eng::RectTransform>(false))
    for (const eng::Vec2& corner : piece->WorldCorners()) lowest = std::min(lowest, corner.y);
  if (const eng::GameObject* parent = bar->gameObject().transform().Parent())
    for (const eng::GameObject* child : parent->transform().Children())
      if (child->Name() == "TopBarReach" && child->ActiveInHierarchy())
        if (const auto* strip = child->GetComponent<eng::RectTransform>())
          for (const eng::Vec2& corner : strip->WorldCorners()) lowest = std::min(lowest, corner.y);
  return lowest;
}

TEST_P(BoardTopRowRunTest, BothRowsAreSeenWholeBelowTheTopBar) {
  const BoardShape& shape = GetParam();
  eng::UISystem::SetScreen(shape.screen, {0, shape.bottom, shape.screen.x, shape.screen.y - shape.top - shape.bottom});
  game::Map* map = OpenLevel(LEVEL);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(UntilPlay());
  Frames(30);
  const game::CameraControl* fitting = map->cameraControl.Get();
  const eng::SceneCamera* cam = fitting ? fitting->cam.Get() : nullptr;
  ASSERT_TRUE(cam && fitting->topRec.Get());
  ASSERT_EQ(map->move->mapY, 0.0f) << "a two-row level does not scroll";
  // The camera read on the screen the canvases are laid out on.
  eng::Camera view = cam->View();
  view.SetScreenSize(shape.screen);
  const float barBottom = BarBottom(*fitting);
  const TypeItem colours[2] = {TypeItem::red, TypeItem::green};
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < map->col; ++c) {
      SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
      const game::Item* item = map->At(r, c);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->type, colours[r]);
      const eng::Vec2 centre = map->GetWorldPos(r, c);
      const float top = view.WorldToScreen({centre.x, centre.y + map->radius, 0}).y;
      const float bottom = view.WorldToScreen({centre.x, centre.y - map->radius, 0}).y;
      EXPECT_LE(top, barBottom + 0.5f) << "the cell reaches screen y " << top << ", the top bar comes down to " << barBottom;
      EXPECT_GE(bottom, shape.bottom) << "the cell lies on the screen";
    }
  // Where the bar is clear of the board without it, the board stands where the thin-screen rule puts it.
  if (shape.phone) {
    const game::SafeAreaCanvas* panel = map->safeArea.Get();
    const float thin = fitting->isVeryThinScreen ? fitting->thinScreenYOffset + (panel ? panel->notchHeight : 0.0f) : 0.0f;
    EXPECT_FLOAT_EQ(game::GameDefine::MAP_TOP, game::GameDefine::SCREEN_TOP - thin);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardTopRowRunTest,
    ::testing::Values(BoardShape{"Phone540x960", {540, 960}, 0, 0, true},
                      BoardShape{"NotchPhone540x1170", {540, 1170}, 44, 34, true},
                      BoardShape{"NotchPhone1080x2400", {1080, 2400}, 88, 68, true},
                      BoardShape{"Phone540x1200", {540, 1200}, 0, 0, true},
                      BoardShape{"Tablet768x1024Insets", {768, 1024}, 40, 40, false},
                      BoardShape{"Tablet768x1024TopInset", {768, 1024}, 40, 0, false},
                      BoardShape{"Tablet1536x2048TopInset", {1536, 2048}, 40, 0, false},
                      BoardShape{"Tablet834x1194Insets", {834, 1194}, 24, 20, false},
                      BoardShape{"Tablet1668x2388Insets", {1668, 2388}, 48, 40, false}),
    [](const ::testing::TestParamInfo<BoardShape>& info) { return std::string(info.param.name); });

}  // namespace
