#include "game/screens/LevelCanvases.h"

#include "engine/ui/Mask.h"
#include "game/foundation/BannerViewport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Text.h"
#include "game/foundation/BannerViewport.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/foundation/ScreenInfo.h"
#include "game/ads/BannerHeightLoad.h"
#include "game/play/HandleTop.h"
#include "game/screens/HudLayout.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/PopupController.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using canvas::AddPanelText;
using canvas::AddText;
using canvas::Box;

constexpr int HUD_ORDER = 10;
constexpr int POPUP_ORDER = 100;
// No wider than the slid-in x (165) of the tab, so it fits between the edge and that x.
constexpr float WARNING_WIDTH = 160.0f;
// Canvas units from the banner's top to the cheer's stage: the booster row and the launcher stand below it.
constexpr float CHEER_STAGE_BOTTOM = 280.0f;
// The dark edge of the bar's painted rim (ui_panel), and how far down the bar's face its rounded top corners
// leave the strip above it showing, canvas units.
constexpr eng::Color TOP_BAR_RIM{0.45f, 0.325f, 0.13f, 1.0f};
constexpr float TOP_BAR_CORNER = 30.0f;

eng::Image* AddImage(eng::RectTransform* rt, const char* sprite, eng::Color color = eng::Color::White()) {
  auto* image = rt->gameObject().AddComponent<eng::Image>();
  if (sprite) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(sprite)) image->sprite = *s;
  }
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A canvas matched by width, and its safe-area panel (returned): one that follows the safe area by itself, or,
// for the HUD, the gameplay panel that the grid fits when the level starts and whose notch it reads.
eng::GameObject* Canvas(const char* name, int order, eng::Canvas** made = nullptr, SafeAreaCanvas** gameplay = nullptr) {
  auto* root = eng::RectTransform::Create(name, nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {HudLayout::CANVAS_WIDTH, HudLayout::CANVAS_HEIGHT};
  canvas->matchWidthOrHeight = 0.0f;
  canvas->sortingOrder = order;
  if (made) *made = canvas;
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  if (gameplay) {
    safe->Stretch();
    *gameplay = safe->gameObject().AddComponent<SafeAreaCanvas>();
  } else {
    safe->gameObject().AddComponent<eng::SafeAreaPanel>();
  }
  return &safe->gameObject();
}

}  // namespace

HudCanvas BuildHudCanvas(HandleTop& hud) {
  eng::Canvas* canvas = nullptr;
  SafeAreaCanvas* safeArea = nullptr;
  eng::GameObject* safe = Canvas("HudCanvas", HUD_ORDER, &canvas, &safeArea);
  constexpr float BAR = HudLayout::TOP_BAR_HEIGHT;
  // Across the whole width, whatever the canvas's match: a tablet's canvas is matched by height and is wider
  // than the reference.
  auto* bar = Box("TopBar", safe, {0.5f, 1.0f}, {0, -BAR / 2}, {0, BAR});
  bar->anchorMin.x = 0;
  bar->anchorMax.x = 1;
  AddImage(bar, "ui_panel", eng::Color(1, 1, 1, 0.92f));
  // A tall screen reporting no notch keeps a fixed strip clear at its top (SafeAreaCanvas), where the status bar
  // or a camera may be: a plain strip in the bar's rim colour fills it to the screen's edge, so no sky shows
  // above the bar, and the bar keeps its face, its height (which the camera fitting reads) and the room above
  // its buttons that it has on every other shape. Drawn before the bar, the strip reaches down behind the bar's
  // rounded top corners.
  const float reach = ScreenPixelsToCanvasUnits(*bar, ScreenInfo::SafeArea().YMax() - SafeAreaCanvas::SafeArea().YMax());
  if (reach > 0) {
    auto* strip = Box("TopBarReach", safe, {0.5f, 1.0f}, {0, reach - (reach + TOP_BAR_CORNER) / 2}, {0, reach + TOP_BAR_CORNER});
    strip->anchorMin.x = 0;
    strip->anchorMax.x = 1;
    strip->transform().SetSiblingIndex(bar->transform().SiblingIndex());
    AddImage(strip, nullptr, TOP_BAR_RIM);
  }

  auto* scoreBox = Box("Score", &bar->gameObject(), {0.5f, 0.5f}, {0, 32}, {420, 76});
  hud.txtScore = AddPanelText(scoreBox, "0", 60);
  WidestText::Declare(hud.txtScore.Get()->gameObject(), {HudLayout::WIDEST_SCORE});
  const char* names[3] = {"Star1", "Star2", "Star3"};
  eng::Ref<eng::RectTransform>* marks[3] = {&hud.star_1, &hud.star_2, &hud.star_3};
  for (int i = 0; i < 3; ++i) {
    auto* star = Box(names[i], &bar->gameObject(), {0.5f, 0.5f}, {-90.0f + 90.0f * i, -40}, {76, 76});
    AddImage(star, "ui_star_empty");
    *marks[i] = star;
  }

  // Clear of the bar's painted rim at its right end.
  auto* target = Box("Target", &bar->gameObject(), {1.0f, 0.5f}, {-200, 0}, {300, 140});
  hud.target = &target->gameObject();
  auto* icon = Box("IconTarget", &target->gameObject(), {0.0f, 0.5f}, {70, 0}, {110, 110});
  hud.tfIconTarget = icon;
  hud.iconTarget = AddImage(icon, nullptr);
  // From the objective panel's right end left towards the icon, which ends 125 units into the panel; one line.
  auto* counter = Box("CountTarget", &target->gameObject(), {1.0f, 0.5f}, {-HudLayout::COUNTER_WIDTH / 2, 0},
                      {HudLayout::COUNTER_WIDTH, HudLayout::COUNTER_HEIGHT});
  eng::Text* count = AddPanelText(counter, "0/0", HudLayout::COUNTER_FONT);
  count->wrap = false;
  WidestText::Declare(count->gameObject(), {HudLayout::WIDEST_COUNTER});
  hud.txtCountTarget = count;

  // The cheer banner waits just below the bottom edge of a masked stage above the launcher's row, which stands
  // on the ad banner (the bottom of the safe area without one): the cheer slides it up into view and back,
  // clear of the banner, the boosters and the launcher, and at rest nothing of it shows.
  auto* frame = eng::RectTransform::Create("CheerFrame", safe);
  frame->Stretch();
  frame->gameObject().AddComponent<BannerViewport>();
  auto* stage = eng::RectTransform::Create("CheerStage", &frame->gameObject());
  stage->Stretch();
  stage->SetOffsetMin({0, CHEER_STAGE_BOTTOM});
  stage->gameObject().AddComponent<eng::Mask>();
  auto* cheer = Box("Cheer", &stage->gameObject(), {0.5f, 0.0f}, {0, 0}, {760, 220});
  cheer->pivot = {0.5f, 1.0f};
  AddImage(cheer, "ui_button_blue");
  AddText(cheer, "Great!", 110);
  return {canvas, bar, safeArea, cheer};
}

void BuildPopupCanvas(PopupController& popups) {
  eng::GameObject* safe = Canvas("PopupCanvas", POPUP_ORDER);

  // The dimming covers the whole screen, the safe-area insets too: it is a child of the canvas itself, drawn
  // before the safe panel and everything in it.
  eng::GameObject* canvasRoot = safe->transform().Parent();
  auto* panel = eng::RectTransform::Create("PanelPopup", canvasRoot);
  panel->Stretch();
  panel->transform().SetSiblingIndex(0);
  auto* dim = panel->gameObject().AddComponent<eng::Image>();
  dim->color = eng::Color(0, 0, 0, 0.55f);
  popups.panelPopup = &panel->gameObject();
  panel->gameObject().SetActive(false);

  auto* start = eng::RectTransform::Create("StartGame", safe);
  start->Stretch();
  popups.objStartGame = &start->gameObject();
  auto* banner = Box("ImgStartGame", &start->gameObject(), {0.5f, 0.5f}, {0, -1000}, {860, 620});
  AddImage(banner, "ui_panel");
  popups.imgStartGame = banner;
  auto* level = Box("Level", &banner->gameObject(), {0.5f, 1.0f}, {0, -110}, {700, 120});
  popups.txtStartLevel = AddPanelText(level, "Level", 96);
  WidestText::Declare(popups.txtStartLevel.Get()->gameObject(),
                      {WidestText::LevelTitle(eng::Localization::Shared().GetLocalizeString("Level"))});
  auto* icon = Box("IconTarget", &banner->gameObject(), {0.5f, 0.5f}, {-90, -60}, {160, 160});
  popups.iconTarget = AddImage(icon, nullptr);
  auto* count = Box("CountTarget", &banner->gameObject(), {0.5f, 0.5f}, {110, -60}, {200, 140});
  popups.txtCountTarget = AddPanelText(count, "0", 88);
  WidestText::Declare(popups.txtCountTarget.Get()->gameObject(), {"99"});
  start->gameObject().SetActive(false);

  auto* pause = Box("PanelPause", safe, {0.0f, 1.0f}, {190, -270}, {380, 100});
  AddImage(pause, "ui_bar_bg");
  popups.panelPause = &pause->gameObject();
  const char* buttons[3] = {"ui_sound_on", "ui_music_on", "ui_close"};
  eng::Ref<eng::RectTransform>* slots[3] = {&popups.tgSound, &popups.tgMusic, &popups.btnHome};
  for (int i = 0; i < 3; ++i) {
    auto* b = Box(buttons[i], &pause->gameObject(), {0.0f, 0.5f}, {50, 0}, {80, 80});
    AddImage(b, buttons[i]);
    *slots[i] = b;
  }
  pause->gameObject().SetActive(false);

  // The few-moves tab hangs from its right edge: at rest (x 0) it sits wholly off the left edge, slid in to
  // x 165 it is wholly on screen.
  auto* warning = Box("Warning", safe, {0.0f, 1.0f}, {0, -265}, {WARNING_WIDTH, 90});
  warning->pivot = {1.0f, 0.5f};
  AddImage(warning, "ui_button_red");
  AddText(warning, "5", 56);
  popups.warningPopup = warning;

  auto* bullet = Box("BulletTitle", safe, {0.5f, 0.5f}, {0, 200}, {700, 300});
  popups.imgBullet = AddImage(bullet, nullptr);
  popups.bulletTitle = &bullet->gameObject();
  bullet->gameObject().SetActive(false);
}

}  // namespace game
