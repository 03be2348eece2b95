// The lucky spin's panel fitted into the band between the map's top bar and the banner: the placement rule on
// its own, and the real panel on the map at phone and tablet shapes with a banner up.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/screens/MapCanvases.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/Spin.h"
#include "game/screens/SpinPanelFit.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::SpinPanelFit;

// A canvas 1000 units tall; the pieces reach 300 up and 200 down from a column's middle (500 units).
TEST(SpinPanelFitPlace, ThePiecesKeepTheMiddleWhileTheyFitAndAreScaledUnderTheBarWhenTheyDoNot) {
  const struct {
    const char* what;
    float bandBottom, bandTop;
    float scale, offset;
  } cases[] = {
      {"room to spare: the middle", 100, 900, 1, 0},
      {"a low bar: let down until the top clears it", 100, 750, 1, -50},
      {"a tall banner: raised until the foot clears it", 350, 900, 1, 50},
      {"exactly the pieces' reach: no room to move", 250, 750, 1, -50},
      {"too short: scaled to the band, the top on the band's top", 300, 700, 0.8f, -40},
      {"too short with the band high: scaled, and raised", 500, 900, 0.8f, 160},
  };
  for (const auto& c : cases) {
    const SpinPanelFit::Placement p = SpinPanelFit::Place(1000, c.bandBottom, c.bandTop, 300, -200);
    EXPECT_NEAR(p.scale, c.scale, 1e-4f) << c.what;
    EXPECT_NEAR(p.offset, c.offset, 1e-3f) << c.what;
    // The pieces as placed lie inside the band.
    EXPECT_LE(500 + p.offset + 300 * p.scale, c.bandTop + 1e-3f) << c.what;
    EXPECT_GE(500 + p.offset - 200 * p.scale, c.bandBottom - 1e-3f) << c.what;
  }
}

struct Shape {
  const char* name;
  eng::Vec2 size;
  eng::Rect safe;
  float banner;  // screen pixels
  bool scaled;   // the pieces do not fit at full size
};

class SpinPanelFitTest : public WorldTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Runtime::InstallHooks();
    eng::Prefs::DeleteAll();
    game::Spin::isRotate = false;
    game::MapHandle::ResetLastLevel();
    game::RegisterMapTemplates();
    screen = eng::UISystem::ScreenSize();
    safe = eng::UISystem::SafeArea();
    banner = game::AdsManager::BannerHeight;
    eng::UISystem::SetScreen(GetParam().size, GetParam().safe);
    game::AdsManager::BannerHeight = GetParam().banner;
  }
  void TearDown() override {
    game::Spin::isRotate = false;
    game::AdsManager::BannerHeight = banner;
    eng::UISystem::SetScreen(screen, safe);
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  static eng::Rect Bounds(const eng::GameObject& o) {
    const eng::UINode node = eng::uigeom::Resolve(o);
    return eng::uigeom::ScreenBounds(node, node.rect);
  }
  static eng::GameObject* Find(const eng::GameObject& root, std::string_view name) {
    for (eng::GameObject* child : root.transform().Children()) {
      if (child->Name() == name) return child;
      if (eng::GameObject* found = Find(*child, name)) return found;
    }
    return nullptr;
  }

  eng::Vec2 screen;
  eng::Rect safe;
  float banner = 0;
};

// The title stands below the map's top bar and the spin and claim buttons above the banner, with the fit's room
// at each end; a phone's panel is not moved at all.
TEST_P(SpinPanelFitTest, TheTitleClearsTheTopBarAndTheButtonsClearTheBanner) {
  game::BuildSelectMapScene();
  Frames(2);
  eng::GameObject* open = eng::GameObject::Find("BtnSpin");
  ASSERT_NE(open, nullptr);
  open->GetComponent<eng::Button>()->onClick.Invoke();
  Frames(1);
  const eng::GameObject* panel = eng::GameObject::Find("SpinPanel");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  const eng::GameObject* bar = eng::GameObject::Find("TopBar");
  ASSERT_NE(bar, nullptr);
  const float barBottom = Bounds(*bar).y;
  const float bannerTop = GetParam().safe.y + GetParam().banner;
  const eng::GameObject* title = Find(*panel, "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_LE(Bounds(*title).YMax(), barBottom + 0.5f);
  // The reward panel's Claim stands where the spin button does; it is laid out while hidden.
  for (const char* name : {"ObjButtonSpin", "ObjButtonClaim"}) {
    const eng::GameObject* button = Find(*panel, name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_GE(Bounds(*button).y, bannerTop - 0.5f) << name << " stands on the banner";
  }
  const auto* fit = panel->GetComponent<SpinPanelFit>();
  ASSERT_NE(fit, nullptr);
  for (const eng::Ref<eng::RectTransform>& column : fit->columns) {
    ASSERT_TRUE(column);
    const float scale = column.Get()->gameObject().transform().LocalScale().x;
    if (GetParam().scaled) {
      EXPECT_LT(scale, 1.0f);
    } else {
      EXPECT_EQ(scale, 1.0f);
    }
  }
  if (!GetParam().scaled && GetParam().safe.y == 0 && GetParam().safe.YMax() == GetParam().size.y) {
    EXPECT_NEAR(fit->columns[0].Get()->OffsetMin().y, 0.0f, 0.01f) << "a phone's panel stays in the middle";
  }
}

// The test banner's heights at these widths. A 3:4 tablet is a little too short for the pieces and the room kept
// at both ends even without insets.
const Shape SHAPES[] = {
    {"Phone540x960", {540, 960}, {0, 0, 540, 960}, 81, false},
    {"NotchPhone540x1170", {540, 1170}, {0, 34, 540, 1170 - 44 - 34}, 81, false},
    {"Tablet768x1024", {768, 1024}, {0, 0, 768, 1024}, 116, true},
    {"Tablet1536x2048TopInset", {1536, 2048}, {0, 0, 1536, 2048 - 40}, 231, true},
    {"Tablet768x1024Insets", {768, 1024}, {0, 40, 768, 1024 - 80}, 116, true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, SpinPanelFitTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
