// The HUD's numbers at their largest, on the real HUD canvas and level banner drawn by a headless device of each
// screen shape: the objective counter at 99/99 (no shipped level asks for more than 11 items), a six-digit score
// and a two-digit objective on the banner each stay on the line their box was given, inside the box, for the
// layout check; so does an owned booster's count of several digits in its badge. The check reads each counter at
// the widest text it declares, whatever it shows now: a counter's box too narrow for "99/99" fails while it
// shows "0/11".
#include <gtest/gtest.h>

#include <algorithm>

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
#include "game/screens/HudLayout.h"
#include "game/screens/Settings.h"
#include "game/screens/WidestText.h"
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
  // The HUD's objective counter and its box, on an inactive host: only its canvas is built, no HUD logic runs.
  void BuildCounter(eng::Text*& counter, eng::RectTransform*& box) {
    eng::GameObject* hudHost = eng::GameObject::Create("HandleTop");
    hudHost->SetActive(false);
    auto* hud = hudHost->AddComponent<HandleTop>();
    BuildHudCanvas(*hud);
    counter = hud->txtCountTarget.Get();
    ASSERT_NE(counter, nullptr);
    box = counter->gameObject().transform().Parent()->GetComponent<eng::RectTransform>();
    ASSERT_NE(box, nullptr);
  }
  // The lines of text `label` paints on the frame: the frame drawn with the label and without it, compared in
  // its box and a box's height above and below it; each run of pixel rows where they differ is a line.
  int PaintedLines(eng::Text& label) {
    Frames(1);
    const std::vector<eng::Pixel> with = device.ReadFrame();
    label.SetEnabled(false);
    Frames(1);
    const std::vector<eng::Pixel> without = device.ReadFrame();
    label.SetEnabled(true);
    const auto corners = label.gameObject().GetComponent<eng::RectTransform>()->WorldCorners();
    const int w = GetParam().width, h = GetParam().height;
    const float tall = corners[2].y - corners[0].y;
    const int x0 = std::max(0, static_cast<int>(corners[0].x)), x1 = std::min(w - 1, static_cast<int>(corners[2].x));
    const int y0 = std::max(0, static_cast<int>(corners[0].y - tall)), y1 = std::min(h - 1, static_cast<int>(corners[2].y + tall));
    if (with.size() != without.size() || with.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return -1;
    int lines = 0;
    bool inLine = false;
    for (int y = y0; y <= y1; ++y) {
      bool inked = false;
      for (int x = x0; x <= x1 && !inked; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        inked = with[i].r != without[i].r || with[i].g != without[i].g || with[i].b != without[i].b;
      }
      if (inked && !inLine) ++lines;
      inLine = inked;
    }
    return lines;
  }

  eng::RenderDevice device;
};

bool LineFault(const LayoutFault& f) {
  return f.problem.find("runs out of its box") != std::string::npos || f.problem.find("wraps onto") != std::string::npos ||
         f.problem.find("but its rectangle is") != std::string::npos;
}

// The layout check's faults of a text that leaves the line or the box it was given.
int LineFaultsOf(const std::vector<std::string>& paths) {
  int seen = 0;
  for (const LayoutFault& f : LayoutCheck::Inspect()) {
    for (const std::string& path : paths)
      if (f.object == path && LineFault(f)) {
        ADD_FAILURE() << f.object << ": " << f.problem;
        ++seen;
      }
  }
  return seen;
}

// The real HUD with the owned booster bar on its safe area, the bar's entries open, each owning `counts[i]`.
Booster* HudWithBoosters(const std::int32_t (&counts)[4]) {
  eng::GameObject* hudHost = eng::GameObject::Create("HandleTop");
  hudHost->SetActive(false);
  const HudCanvas canvas = BuildHudCanvas(*hudHost->AddComponent<HandleTop>());
  if (canvas.safeArea.Get() == nullptr) return nullptr;
  BuildBoosterBar(canvas.safeArea.Get()->gameObject(), nullptr);
  Booster* bar = Booster::booster;
  if (bar == nullptr) {
    for (eng::GameObject* child : canvas.safeArea.Get()->gameObject().transform().Children())
      if (child->Name() == "Booster") bar = child->GetComponent<Booster>();
  }
  if (bar == nullptr) return nullptr;
  eng::Prefs::SetInt(std::string(Booster::BEST_LEVEL_KEY), 99);
  const Booster::BoosterType kinds[] = {Booster::BoosterType::Rainbow, Booster::BoosterType::Hawk_Eye,
                                        Booster::BoosterType::Fireball, Booster::BoosterType::Crusher};
  for (int i = 0; i < 4; ++i) {
    eng::Prefs::SetInt(std::string(Booster::FIRST_PREFIX) + std::string(Booster::KeyOf(kinds[i])), 1);
    Settings::SetCount(std::string(Booster::KeyOf(kinds[i])), counts[i]);
  }
  bar->gameObject().SetActive(true);
  bar->SetupData();
  bar->UpdateValue();
  return bar;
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
  // Every entry open, each owning a count from one digit to the most a count holds.
  Booster* bar = HudWithBoosters({7, 99, 12345, 1000000000});
  ASSERT_NE(bar, nullptr);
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

// The objective counter as the screen tour shows it, at 0 of an 11-item target, in its box as shipped and in one
// made 130 wide: there "0/11" fits, but the counter at its widest ("99/99", and "11/11" where it ends) is broken
// inside the word when it wraps ("11/1" over "1"), or runs out of the box on one line.
TEST_P(HudNumbersTest, TheCounterIsReadAtItsWidestWhateverItShows) {
  eng::Text* counter = nullptr;
  eng::RectTransform* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(BuildCounter(counter, box));
  const std::string path = LayoutCheck::PathOf(counter->gameObject());
  const struct {
    const char* name;
    float width;
    bool wrap;
    const char* problem;  // null: no fault
  } cases[] = {
      {"as shipped", HudLayout::COUNTER_WIDTH, false, nullptr},
      {"130 wide, wrapping", 130, true, "broken inside the word"},
      {"130 wide, on one line", 130, false, "runs out of its box"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->sizeDelta.x = c.width;
    counter->wrap = c.wrap;
    counter->text = "0/11";
    Frames(2);
    std::vector<std::string> widest, shown;
    for (const LayoutFault& f : LayoutCheck::Inspect()) {
      if (f.object != path || !LineFault(f)) continue;
      (f.problem.starts_with("text \"0/11\" ") ? shown : widest).push_back(f.problem);
    }
    EXPECT_TRUE(shown.empty()) << "the count shown fits: " << shown.front();
    if (c.problem == nullptr) {
      for (const std::string& p : widest) ADD_FAILURE() << p;
      continue;
    }
    bool named = false;
    for (const std::string& p : widest)
      named = named || (p.starts_with("text \"99/99\" (the widest it shows) ") && p.find(c.problem) != std::string::npos);
    EXPECT_TRUE(named) << "\"99/99\" " << c.problem << "; found " << widest.size() << " faults";
  }
}

// The check measures the counter as the game lays it out on the screen: in a wrapping box exactly as wide as the
// check's measure of "99/99" the game paints it on one line and the check passes; one unit narrower the game
// breaks it inside the word and the check names that. At 150 units (the box once tried) the check fails exactly
// where the game breaks the count, as it does at 540x960.
TEST_P(HudNumbersTest, TheCheckHoldsTheCounterToTheLinesTheGamePaints) {
  eng::Text* counter = nullptr;
  eng::RectTransform* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(BuildCounter(counter, box));
  counter->wrap = true;
  counter->text = "99/99";
  Frames(2);
  const float measure = LayoutCheck::Across(*counter, "99/99");
  ASSERT_GT(measure, 0);
  const std::string path = LayoutCheck::PathOf(counter->gameObject());
  const std::string shape = GetParam().name;
  const bool breaksAt150 = shape == "Phone540x960";
  const struct {
    const char* name;
    float width;
    int lines;  // painted; 0: as the game paints it at this shape, 2 where the game is known to break it
  } cases[] = {
      {"at the check's measure", measure, 1},
      {"one unit narrower", measure - 1, 2},
      {"150 wide", 150, breaksAt150 ? 2 : 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.width) + " units)");
    box->sizeDelta.x = c.width;
    Frames(2);
    std::vector<std::string> faults;
    for (const LayoutFault& f : LayoutCheck::Inspect())
      if (f.object == path && LineFault(f)) faults.push_back(f.problem);
    const int painted = PaintedLines(*counter);
    if (c.lines > 0) {
      EXPECT_EQ(painted, c.lines);
    }
    EXPECT_GE(painted, 1);
    bool broken = false;
    for (const std::string& f : faults) {
      broken = broken || f.find("\"99/99\" runs out of its box") != std::string::npos;
      if (painted == 1) ADD_FAILURE() << f;
    }
    EXPECT_EQ(broken, painted > 1) << "the check fails exactly where the game breaks the count";
  }
}

// An owned booster's badge declares five digits and the most a player can hold; its pill widens with the count
// and a count too wide for the widest pill is written smaller on one line. The check lays each declared count out
// in the pill's widest box at the font the fit gives it, and the badge passes. Without the widening, five digits
// run out of the round badge; without the fit, ten digits run out of the widest pill.
TEST_P(HudNumbersTest, ABadgeIsReadAtItsWidestThroughItsFit) {
  Booster* bar = HudWithBoosters({1, 1, 1, 1});
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> paths;
  for (const Booster::Boosterinfor& entry : bar->infor) paths.push_back(LayoutCheck::PathOf(entry.number.Get()->gameObject()));
  Frames(2);
  EXPECT_EQ(LineFaultsOf(paths), 0);

  WidestText* fit = bar->infor[0].number.Get()->gameObject().GetComponent<WidestText>();
  ASSERT_NE(fit, nullptr);
  ASSERT_EQ(fit->texts, (std::vector<std::string>{"99999", "1000000000"}));
  const float shippedGrowth = fit->growsTo;
  const int shippedFit = fit->fitSize;
  struct Case {
    const char* without;
    bool grows, fits;
    const char* runsOut;
  };
  for (const Case& c : {Case{"the pill's widening", false, true, "99999"}, Case{"the fit", true, false, "1000000000"}}) {
    SCOPED_TRACE(c.without);
    fit->growsTo = c.grows ? shippedGrowth : 0;
    fit->fitSize = c.fits ? shippedFit : 0;
    const std::string expected = std::string("text \"") + c.runsOut + "\" (the widest it shows) runs out of its box";
    bool runsOut = false;
    for (const LayoutFault& f : LayoutCheck::Inspect()) runsOut = runsOut || (f.object == paths[0] && f.problem.starts_with(expected));
    EXPECT_TRUE(runsOut);
  }
  fit->growsTo = shippedGrowth;
  fit->fitSize = shippedFit;
}

// 9:16 at three sizes, 9:19.5 and 9:20 phones, and a 3:4 tablet.
INSTANTIATE_TEST_SUITE_P(Shapes, HudNumbersTest,
                         ::testing::Values(Shape{"Phone540x960", 540, 960}, Shape{"Phone720x1280", 720, 1280},
                                           Shape{"Phone1080x1920", 1080, 1920}, Shape{"Phone540x1170", 540, 1170},
                                           Shape{"Phone1080x2400", 1080, 2400}, Shape{"Tablet1536x2048", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
