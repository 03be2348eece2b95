// The HUD's numbers at their largest, on the real HUD canvas and level banner drawn by a headless device of each
// screen shape: the objective counter at 99/99 (no shipped level asks for more than 11 items), a six-digit score
// and a two-digit objective on the banner each stay on the line their box was given, inside the box, for the
// layout check; so does an owned booster's count of several digits in its badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/devtools/LayoutCheck.h"
#include "game/play/Booster.h"
#include "game/play/HandleTop.h"
#include "game/screens/FeatureCanvases.h"
#include "game/screens/LevelCanvases.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "tests/game/foundation/HeadlessGraphics.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace game;

struct Shape {
  const char* name;
  int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class HudNumbersTest : public WorldTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::DeleteAll();
    ASSERT_TRUE(StartHeadlessGraphics(device, GetParam().width, GetParam().height));
    eng::World::AddHook(eng::FramePhase::Render, 0, [] { eng::Graphics::RenderFrame(); });
    StartHeadlessUI(device);
  }
  void TearDown() override {
    StopHeadlessUI(device);
    eng::Prefs::DeleteAll();
    WorldTest::TearDown();
  }
  eng::RenderDevice device;
};

// The layout check's faults of a text that leaves the line or the box it was given.
int LineFaultsOf(const std::vector<std::string>& paths) {
  int seen = 0;
  for (const LayoutFault& f : LayoutCheck::Inspect()) {
    for (const std::string& path : paths)
      if (f.object == path && (f.problem.find("runs out of its box") != std::string::npos ||
                               f.problem.find("wraps onto") != std::string::npos ||
                               f.problem.find("but its rectangle is") != std::string::npos)) {
        ADD_FAILURE() << f.object << ": " << f.problem;
        ++seen;
      }
  }
  return seen;
}

TEST_P(HudNumbersTest, TheLargestNumbersKeepToTheirLines) {
  // Inactive hosts: only the canvases they are given are built and drawn, no HUD or popup logic runs.
  eng::GameObject* hudHost = eng::GameObject::Create("HandleTop");
  hudHost->SetActive(false);
  auto* hud = hudHost->AddComponent<HandleTop>();
  BuildHudCanvas(*hud);
  eng::GameObject* popupHost = eng::GameObject::Create("PopupController");
  popupHost->SetActive(false);
  auto* popups = popupHost->AddComponent<PopupController>();
  BuildPopupCanvas(*popups);
  popups->objStartGame.Get()->SetActive(true);
  // The banner's card rests on screen, as while it is held.
  popups->imgStartGame.Get()->anchoredPosition = {0, 0};

  const struct {
    eng::Text* text;
    const char* shown;
  } numbers[] = {
      {hud->txtCountTarget.Get(), "99/99"},
      {hud->txtScore.Get(), "999999"},
      {popups->txtCountTarget.Get(), "99"},
      {popups->txtStartLevel.Get(), "Level 99"},
  };
  std::vector<std::string> paths;
  for (const auto& n : numbers) {
    ASSERT_NE(n.text, nullptr);
    n.text->text = n.shown;
    paths.push_back(LayoutCheck::PathOf(n.text->gameObject()));
  }
  Frames(2);
  EXPECT_EQ(LineFaultsOf(paths), 0);
}

TEST_P(HudNumbersTest, OwnedBoosterCountsOfManyDigitsStayInTheirBadges) {
  eng::GameObject* hudHost = eng::GameObject::Create("HandleTop");
  hudHost->SetActive(false);
  const HudCanvas canvas = BuildHudCanvas(*hudHost->AddComponent<HandleTop>());
  ASSERT_NE(canvas.safeArea.Get(), nullptr);
  BuildBoosterBar(canvas.safeArea.Get()->gameObject(), nullptr);
  Booster* bar = Booster::booster;
  if (bar == nullptr) {
    for (eng::GameObject* child : canvas.safeArea.Get()->gameObject().transform().Children())
      if (child->Name() == "Booster") bar = child->GetComponent<Booster>();
  }
  ASSERT_NE(bar, nullptr);
  // Every entry open, each owning a count from one digit to the most a count holds.
  eng::Prefs::SetInt(std::string(Booster::BEST_LEVEL_KEY), 99);
  const std::int32_t counts[] = {7, 99, 12345, 1000000000};
  const Booster::BoosterType kinds[] = {Booster::BoosterType::Rainbow, Booster::BoosterType::Hawk_Eye,
                                        Booster::BoosterType::Fireball, Booster::BoosterType::Crusher};
  for (int i = 0; i < 4; ++i) {
    eng::Prefs::SetInt(std::string(Booster::FIRST_PREFIX) + std::string(Booster::KeyOf(kinds[i])), 1);
    Settings::SetCount(std::string(Booster::KeyOf(kinds[i])), counts[i]);
  }
  bar->gameObject().SetActive(true);
  bar->SetupData();
  bar->UpdateValue();
  std::vector<std::string> paths;
  for (const Booster::Boosterinfor& entry : bar->infor) {
    const eng::Text* number = entry.number.Get();
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(number->gameObject().ActiveInHierarchy()) << entry.name;
    paths.push_back(LayoutCheck::PathOf(number->gameObject()));
  }
  EXPECT_EQ(bar->infor[0].number.Get()->fontSize, Booster::NUMBER_FONT) << "one digit keeps the badge's font";
  EXPECT_EQ(bar->infor[3].number.Get()->text, "1000000000") << "the most a count holds";
  Frames(2);
  EXPECT_EQ(LineFaultsOf(paths), 0);
}

// 9:16 at three sizes, 9:19.5 and 9:20 phones, and a 3:4 tablet.
INSTANTIATE_TEST_SUITE_P(Shapes, HudNumbersTest,
                         ::testing::Values(Shape{"Phone540x960", 540, 960}, Shape{"Phone720x1280", 720, 1280},
                                           Shape{"Phone1080x1920", 1080, 1920}, Shape{"Phone540x1170", 540, 1170},
                                           Shape{"Phone1080x2400", 1080, 2400}, Shape{"Tablet1536x2048", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
