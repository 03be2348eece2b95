// The layout check's rules on strips and labels at the screen's edges and on the pieces of a popup's card, on
// small broken layouts drawn by a headless device: each broken layout is named by its object, and the same
// layout mended passes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/devtools/LayoutCheck.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/HudLayout.h"
#include "tests/game/foundation/HeadlessGraphics.h"

namespace {

using game::LayoutCheck;
using game::LayoutFault;

const eng::Color BANNER_COLOUR{0.92f, 0.94f, 0.97f};

// 540 x 960 pixels; the canvas matches the width, so one canvas unit is half a pixel.
eng::RectTransform* MakeCanvas(const char* name, int order) {
  auto* root = eng::RectTransform::Create(name, nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->sortingOrder = order;
  return root;
}

eng::RectTransform* Strip(const char* name, eng::RectTransform* parent, float bottom, float height, eng::Color color) {
  auto* strip = eng::RectTransform::Create(name, &parent->gameObject());
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  strip->anchoredPosition = {0, bottom};
  strip->sizeDelta = {0, height};
  strip->gameObject().AddComponent<eng::Image>()->color = color;
  return strip;
}

// A bar along the top of `panel`, which stops `gap` canvas units below the canvas's top.
void TopBar(eng::RectTransform* canvas, float gap) {
  auto* panel = eng::RectTransform::Create("SafeArea", &canvas->gameObject());
  panel->Stretch();
  panel->SetOffsetMax({0, -gap});
  auto* bar = eng::RectTransform::Create("TopBar", &panel->gameObject());
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  bar->pivot = {0.5f, 1};
  bar->sizeDelta = {0, 170};
  bar->gameObject().AddComponent<eng::Image>()->color = eng::Color(0.9f, 0.8f, 0.6f, 0.92f);
}

// A one-line label whose right end lies `room` canvas units from the screen's right edge, on a full-screen picture.
void EdgeLabel(eng::RectTransform* canvas, float room) {
  auto* back = eng::RectTransform::Create("Back", &canvas->gameObject());
  back->Stretch();
  back->gameObject().AddComponent<eng::Image>()->color = eng::Color(0.1f, 0.3f, 0.1f);
  auto* box = eng::RectTransform::Create("Label", &back->gameObject());
  box->anchorMin = box->anchorMax = {1, 0.5f};
  box->pivot = {1, 0.5f};
  box->anchoredPosition = {-room, 0};
  box->sizeDelta = {300, 80};
  auto* text = box->gameObject().AddComponent<eng::Text>();
  text->text = "Lucky spin";
  text->fontSize = 48;
  text->wrap = false;
  text->hAlign = eng::HAlign::Right;
  text->vAlign = eng::VAlign::Middle;
  text->color = eng::Color(1, 1, 1);
}

// The HUD's objective counter on a light bar: a panel label of `font` units in a `size` box, showing `count`.
void Counter(const char* count, eng::Vec2 size, int font, bool wrap) {
  eng::RectTransform* canvas = MakeCanvas("Hud", 10);
  auto* bar = eng::RectTransform::Create("TopBar", &canvas->gameObject());
  bar->anchorMin = bar->anchorMax = {0.5f, 0.5f};
  bar->sizeDelta = {860, 170};
  bar->gameObject().AddComponent<eng::Image>()->color = eng::Color(1, 0.97f, 0.9f);
  auto* box = game::canvas::Box("CountTarget", &bar->gameObject(), {1, 0.5f}, {-60 - size.x / 2, 0}, size);
  game::canvas::AddPanelText(box, count, font)->wrap = wrap;
}

// A level button's label near the bottom of the screen, 40 units up, under a 160-unit banner: in the content
// of a scroll view that reaches over the banner, or fixed in a masked panel of the same size.
void LabelOverTheBanner(bool scrolls) {
  eng::RectTransform* canvas = MakeCanvas("Map", 10);
  auto* view = eng::RectTransform::Create("View", &canvas->gameObject());
  view->Stretch();
  auto* content = eng::RectTransform::Create("Content", &view->gameObject());
  content->Stretch();
  if (scrolls) {
    auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->SetViewport(view);
  } else {
    view->gameObject().AddComponent<eng::Mask>();
  }
  view->gameObject().AddComponent<eng::Image>()->color = eng::Color(0.4f, 0.7f, 0.3f);
  auto* level = game::canvas::Box("Level", &content->gameObject(), {0.5f, 0}, {0, 90}, {160, 100});
  game::canvas::AddText(level, "10", 64);
  Strip("TestBanner", MakeCanvas("Ads", 20), 0, 160, BANNER_COLOUR);
}

eng::RectTransform* Piece(const char* name, eng::GameObject* parent, eng::Vec2 centre, eng::Vec2 size) {
  auto* rt = eng::RectTransform::Create(name, parent);
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->anchoredPosition = centre;
  rt->sizeDelta = size;
  return rt;
}

eng::RectTransform* Button(const char* name, eng::GameObject* parent, eng::Vec2 centre, eng::Vec2 size, float alpha = 1) {
  eng::RectTransform* rt = Piece(name, parent, centre, size);
  rt->gameObject().AddComponent<eng::Image>()->color = eng::Color(0.3f, 0.75f, 0.3f, alpha);
  rt->gameObject().AddComponent<eng::Button>();
  return rt;
}

// What stands beside Play on the card: a picture, a clear press area (a button drawn with alpha 0), or a skeleton
// whose box is small but whose attachment, a chest 160 units wide, reaches out of it.
enum class Beside { Picture, PressArea, Skeleton };

// A popup over the screen (a dim, a 900 x 900 card), Play 480 x 180 along the card's bottom, and beside Play's
// upper left corner a piece whose lower right corner lies `gap` canvas units above and left of it (below 0: over
// Play's corner).
void PopupWithPiece(float gap, Beside beside) {
  eng::RectTransform* canvas = MakeCanvas("Map", 10);
  auto* dim = eng::RectTransform::Create("Dim", &canvas->gameObject());
  dim->Stretch();
  dim->gameObject().AddComponent<eng::Image>()->color = eng::Color(0, 0, 0, 0.55f);
  eng::RectTransform* card = Piece("Popup", &canvas->gameObject(), {0, 0}, {900, 900});
  card->gameObject().AddComponent<eng::Image>()->color = eng::Color(1, 0.97f, 0.9f);
  Button("Play", &card->gameObject(), {0, -250}, {480, 180});
  const eng::Vec2 corner{-240 - gap, -160 + gap};  // the piece's lower right corner
  if (beside == Beside::Picture) {
    Piece("Chest", &card->gameObject(), corner + eng::Vec2{-85, 85}, {170, 170})
        ->gameObject().AddComponent<eng::Image>()->color = eng::Color(0.54f, 0.29f, 0.12f);
  } else if (beside == Beside::PressArea) {
    Button("ChestButton", &card->gameObject(), corner + eng::Vec2{-95, 95}, {190, 190}, 0);
  } else {
    // The skeleton's origin at the middle of its 20-unit box, 80 units from the chest's right and bottom edges.
    eng::RectTransform* chest = Piece("Chest", &card->gameObject(), corner + eng::Vec2{-80, 80}, {20, 20});
    chest->gameObject().AddComponent<eng::SkeletonAnimation>(eng::SkeletonData::FromJsonText(
        R"({"bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
            "skins": [{"name": "default", "attachments": {"body": {"body":
              {"shape": "rect", "width": 1.6, "height": 1.6, "color": "8a4b1fff"}}}}]})",
        "chest"));
    chest->gameObject().AddComponent<eng::SkeletonGraphic>()->canvasUnitsPerUnit = 100;
  }
}

// Boosters in a row on the screen itself, 4 units apart: a screen's own pieces may stand close.
void BoosterRow() {
  eng::RectTransform* canvas = MakeCanvas("Hud", 10);
  auto* row = eng::RectTransform::Create("Booster", &canvas->gameObject());
  row->Stretch();
  for (int i = 0; i < 3; ++i)
    Button("Booster", &row->gameObject(), {-90.0f + 88.0f * static_cast<float>(i), -700}, {84, 84});
}

// A backdrop laid as the map's scenery is, in pictures stacked under one parent, on a 16:9 phone with a notch
// (0,44,0,34): the lowest reaches from 8 px below the screen to 4 px short of its top, over the safe area but
// not the screen, and the next one, when there is one, covers the rest.
void Scenery(eng::RenderDevice& device, int pieces) {
  device.SetSafeAreaInsets(0, 44, 0, 34);
  auto* scenery = eng::RectTransform::Create("Scenery", &MakeCanvas("Map", 10)->gameObject());
  scenery->Stretch();
  for (int i = 0; i < pieces; ++i)
    Strip(("BG_" + std::to_string(i)).c_str(), scenery, -16 + 1920 * static_cast<float>(i), 1928, eng::Color(0.4f, 0.7f, 0.4f));
}

struct Case {
  const char* name;
  std::function<void(eng::RenderDevice&)> build;
  std::string object;   // the object the fault names; empty: no fault at all
  std::string problem;  // part of the fault's words
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The device's UI as the executable has it: laid out for its screen, drawn over the scene.
class LayoutCheckTest : public HeadlessGraphicsTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    eng::UISystem::SetDevice(&device);
    eng::UISystem::SetDefaultFont(eng::Graphics::DefaultFontShared(true));
    eng::Graphics::AddOverlay(0, [](eng::DrawList& list) { eng::UISystem::Submit(list); });
  }
  void TearDown() override {
    eng::World::Reset();
    eng::UISystem::SetDevice(nullptr);
    eng::UISystem::SetDefaultFont(nullptr);
    eng::UISystem::SetScreen({540, 960}, {0, 0, 540, 960});
    HeadlessGraphicsTest::TearDown();
  }

  // Builds the case's layout, lets it be laid out and drawn, and checks it: the fault asked for is among the
  // faults found, or there is none at all.
  void ExpectTheCasesFault() {
    GetParam().build(device);
    eng::UISystem::SetScreen(device.ScreenSize(), device.SafeArea());
    Frames(2);
    const std::vector<LayoutFault> faults = LayoutCheck::Inspect();
    if (GetParam().object.empty()) {
      for (const LayoutFault& f : faults) ADD_FAILURE() << f.object << ": " << f.problem;
      return;
    }
    bool named = false;
    for (const LayoutFault& f : faults)
      named = named || (f.object == GetParam().object && f.problem.find(GetParam().problem) != std::string::npos);
    std::string all;
    for (const LayoutFault& f : faults) all += f.object + ": " + f.problem + "\n";
    EXPECT_TRUE(named) << "a fault on " << GetParam().object << " saying \"" << GetParam().problem << "\"; found:\n" << all;
  }
};

TEST_P(LayoutCheckTest, NamesTheObjectAtTheScreensEdge) { ExpectTheCasesFault(); }

class PopupPiecesTest : public LayoutCheckTest {};

TEST_P(PopupPiecesTest, NamesTheButtonThatTouchesAPieceBesideIt) { ExpectTheCasesFault(); }

const eng::Color BANNER = BANNER_COLOUR;
const eng::Color NAVY{0.05f, 0.06f, 0.12f};

INSTANTIATE_TEST_SUITE_P(
    Edges, LayoutCheckTest,
    ::testing::Values(
        // The HUD's bar on a panel kept 140 units (70 px) clear at the top of a screen reporting no notch.
        Case{"BarBelowTheTop", [](eng::RenderDevice&) { TopBar(MakeCanvas("Hud", 10), 140); }, "Hud/SafeArea/TopBar",
             "px below the top of the safe area"},
        Case{"BarAtTheTop", [](eng::RenderDevice&) { TopBar(MakeCanvas("Hud", 10), 0); }, "", ""},
        // A bar under a reported notch meets the inset it stands on.
        Case{"BarUnderANotch",
             [](eng::RenderDevice& d) {
               d.SetSafeAreaInsets(0, 44, 0, 0);
               TopBar(MakeCanvas("Hud", 10), 88);
             },
             "", ""},
        // A dark strip under a banner that stands on a 34 px home-indicator inset reaches into the inset.
        Case{"StripInTheInset",
             [](eng::RenderDevice& d) {
               d.SetSafeAreaInsets(0, 0, 0, 34);
               eng::RectTransform* hud = MakeCanvas("Hud", 10);
               Strip("BannerBackground", hud, 0, 68 + 160, NAVY);
               Strip("TestBanner", MakeCanvas("Ads", 20), 68, 160, BANNER);
             },
             "Hud/BannerBackground", "lies in the inset under the banner"},
        Case{"StripOnTheSafeArea",
             [](eng::RenderDevice& d) {
               d.SetSafeAreaInsets(0, 0, 0, 34);
               eng::RectTransform* hud = MakeCanvas("Hud", 10);
               Strip("BannerBackground", hud, 68, 160, NAVY);
               Strip("TestBanner", MakeCanvas("Ads", 20), 68, 160, BANNER);
             },
             "", ""},
        // The banner's lowest pixel row shows something else (as when the renderer lost it).
        Case{"BannerRowLost",
             [](eng::RenderDevice&) {
               Strip("TestBanner", MakeCanvas("Ads", 20), 0, 163.4f, BANNER);
               auto* over = eng::RectTransform::Create("Over", nullptr);
               over->gameObject().AddComponent<eng::Canvas>()->sortingOrder = 30;
               // Narrow: a patch over the banner's lowest row at its left end, not a strip of its own.
               Strip("Row", over, 0, 2, NAVY)->anchorMax = {0.05f, 0};
             },
             "Ads/TestBanner", "shows what lies under it"},
        Case{"BackdropInPieces", [](eng::RenderDevice& d) { Scenery(d, 2); }, "", ""},
        Case{"BackdropPieceAlone", [](eng::RenderDevice& d) { Scenery(d, 1); }, "Map/Scenery/BG_0",
             "covers the safe area (0,34 540x882) but not the screen"},
        Case{"BannerWhole", [](eng::RenderDevice&) { Strip("TestBanner", MakeCanvas("Ads", 20), 0, 163.4f, BANNER); },
             "", ""},
        // The panel kept clear at the top, filled by a strip of the bar's own from its top to the screen's edge.
        Case{"BarWithAStripAbove",
             [](eng::RenderDevice&) {
               eng::RectTransform* hud = MakeCanvas("Hud", 10);
               TopBar(hud, 140);
               Strip("TopBarReach", hud, 1920 - 140, 140, eng::Color(0.45f, 0.33f, 0.13f));
             },
             "", ""},
        // What scrolls passes under the banner; a fixed label there, cut by its panel's mask or not, does not.
        Case{"ScrolledLabelUnderTheBanner", [](eng::RenderDevice&) { LabelOverTheBanner(true); }, "", ""},
        Case{"FixedLabelUnderTheBanner", [](eng::RenderDevice&) { LabelOverTheBanner(false); },
             "Map/View/Content/Level/Text", "lies under the banner"},
        Case{"LabelAtTheEdge", [](eng::RenderDevice&) { EdgeLabel(MakeCanvas("Map", 10), 2); }, "Map/Back/Label",
             "touches the screen's edge"},
        Case{"LabelHeldIn", [](eng::RenderDevice&) { EdgeLabel(MakeCanvas("Map", 10), 40); }, "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class TextLinesTest : public LayoutCheckTest {};

TEST_P(TextLinesTest, NamesTheLabelThatRunsOutOfItsLines) { ExpectTheCasesFault(); }

// The objective counter as it stood (a 160 x 100 box, 54 units, wrapping) broke "11/11" inside the word, "11/1"
// over "1", and two lines still nearly fitted its height; the counter as it stands holds the largest count on
// one line.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextLinesTest,
    ::testing::Values(
        Case{"CounterBrokenInsideTheWord", [](eng::RenderDevice&) { Counter("11/11", {160, 100}, 54, true); },
             "Hud/TopBar/CountTarget/Text", "runs out of its box"},
        Case{"CounterOnOneLineRunningOut", [](eng::RenderDevice&) { Counter("11/11", {160, 100}, 54, false); },
             "Hud/TopBar/CountTarget/Text", "runs out of its box"},
        Case{"CounterOfTheLargestCount",
             [](eng::RenderDevice&) {
               Counter("99/99", {game::HudLayout::COUNTER_WIDTH, game::HudLayout::COUNTER_HEIGHT},
                       game::HudLayout::COUNTER_FONT, false);
             },
             "", ""},
        Case{"TwoWordsOnALineOfTheirOwnEach", [](eng::RenderDevice&) { Counter("Moves left", {200, 100}, 48, true); },
             "Hud/TopBar/CountTarget/Text", "wraps onto 2 lines"},
        Case{"TwoWordsOnTwoLines", [](eng::RenderDevice&) { Counter("Moves left", {200, 140}, 48, true); }, "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// At 540 x 960 a canvas unit is half a pixel: Play keeps 0.05 of its 90 px height, 4.5 px (9 units), clear.
INSTANTIATE_TEST_SUITE_P(
    Popups, PopupPiecesTest,
    ::testing::Values(
        Case{"PictureOverPlaysCorner", [](eng::RenderDevice&) { PopupWithPiece(-20, Beside::Picture); }, "Map/Popup/Play",
             "touches Map/Popup/Chest"},
        Case{"PictureTouchingPlay", [](eng::RenderDevice&) { PopupWithPiece(4, Beside::Picture); }, "Map/Popup/Play",
             "touches Map/Popup/Chest"},
        Case{"PictureClearOfPlay", [](eng::RenderDevice&) { PopupWithPiece(14, Beside::Picture); }, "", ""},
        Case{"PressAreaOverPlaysCorner", [](eng::RenderDevice&) { PopupWithPiece(-5, Beside::PressArea); },
             "Map/Popup/Play", "touches Map/Popup/ChestButton"},
        Case{"PressAreaClearOfPlay", [](eng::RenderDevice&) { PopupWithPiece(14, Beside::PressArea); }, "", ""},
        // The skeleton's box keeps 70 units clear of Play, but the chest it draws comes 10 units over its corner.
        Case{"SkeletonOverPlaysCorner", [](eng::RenderDevice&) { PopupWithPiece(-10, Beside::Skeleton); },
             "Map/Popup/Play", "touches Map/Popup/Chest"},
        Case{"SkeletonClearOfPlay", [](eng::RenderDevice&) { PopupWithPiece(14, Beside::Skeleton); }, "", ""},
        Case{"BoostersSideBySideOnTheScreen", [](eng::RenderDevice&) { BoosterRow(); }, "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
