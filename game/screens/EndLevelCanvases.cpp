/*
 * Builds the end-of-level popups on one canvas of their own. The entry function creates the canvas
 * and its safe area, then runs one builder per popup. Each builder makes the hidden frame, fills
 * its panel with pictures, captions and buttons, gives the popup component references to the parts
 * it works with, and stores the component in the controller's registry. Button presses go back to
 * that component through a checked reference.
 */
#include "game/screens/EndLevelCanvases.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Text.h"
#include "game/grid/Map.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/HudLayout.h"
#include "game/screens/LifeWarningText.h"
#include "game/screens/PopupController.h"
#include "game/screens/UIPopupLose.h"
#include "game/screens/UIPopupMoreLive.h"
#include "game/screens/UIPopupOutOfMove.h"
#include "game/screens/UIPopupWin.h"
#include "game/screens/WidestText.h"

namespace game {
namespace {

using canvas::AddButton;
using canvas::AddImage;
using canvas::AddPanelText;
using canvas::AddText;
using canvas::Box;

// Above the popup layer (its dimming panel) and below the scene loader's overlay.
constexpr int END_LEVEL_ORDER = 110;
// Positions anchored at {0.5, 0.5} count from the panel's centre, so content fits while it stays
// within 450 units sideways and 550 up or down.
constexpr eng::Vec2 PANEL_SIZE{900, 1100};

// Returns the text by value. A caller that passes Tr(...).c_str() relies on the temporary lasting
// until the end of that call, so the pointer must not be kept.
std::string Tr(const char* key) { return eng::Localization::Shared().GetLocalizeString(key); }

// The popup comes back with popupContent already set, which is why the builders use it without a
// check. titleText may be null when the caller has no need of the title label.
template <class T>
T* PopupRoot(const char* name, eng::GameObject* safe, const char* title, eng::Text** titleText) {
  return canvas::AddPopup<T>(name, safe, title, PANEL_SIZE, titleText);
}

// A hint finger: a pointing hand over the button it recommends, hidden until the hint shows. Its fingertip
// lies FINGER_TIP from the centre of its box, so a box centred at `tip - FINGER_TIP` points at `tip`.
constexpr eng::Vec2 FINGER_SIZE{120, 120};
constexpr eng::Vec2 FINGER_TIP{-26, 48};

// Turns the point to be shown into the centre of the finger's box: a tip at {215, -215} needs the
// box at {241, -263}.
eng::Vec2 FingerAt(eng::Vec2 tip) { return tip - FINGER_TIP; }

eng::GameObject* Finger(eng::GameObject* parent, eng::Vec2 tip) {
  auto* rt = Box("FingerUI", parent, {0.5f, 0.5f}, FingerAt(tip), FINGER_SIZE);
  // The image is added without `blocks`, so the finger takes no presses from the button it lies
  // over.
  AddImage(rt, "ui_finger");
  rt->gameObject().SetActive(false);
  return &rt->gameObject();
}

void BuildWin(eng::GameObject* safe, PopupController& popups, Map* map) {
  eng::Text* title = nullptr;
  auto* win = PopupRoot<UIPopupWin>("UIPopupWin", safe, Tr("LevelComplete").c_str(), &title);
  win->txtTitleWin = title;
  WidestText::Declare(title->gameObject(), {WidestText::LevelTitle(Tr("Level"))});
  win->map = map;
  eng::GameObject* content = &win->popupContent.Get()->gameObject();
  auto* sub = Box("Complete", content, {0.5f, 1.0f}, {0, -230}, {760, 90});
  AddPanelText(sub, Tr("LevelComplete"), 60);

  // The slots run from left to right, so star_1 is the left star and star_2 the raised one in the
  // middle.
  eng::Ref<eng::Image>* slots[3] = {&win->star_1, &win->star_2, &win->star_3};
  for (int i = 0; i < 3; ++i) {
    // Gives x = -230, 0 and 230, with the middle star 40 units higher. Stars 200 wide leave a gap
    // of 30 between neighbours.
    const eng::Vec2 pos{-230.0f + 230.0f * i, i == 1 ? 170.0f : 130.0f};
    auto* empty = Box("StarEmpty", content, {0.5f, 0.5f}, pos, {200, 200});
    AddImage(empty, "ui_star_empty");
    auto* star = Box("Star", content, {0.5f, 0.5f}, pos, {200, 200});
    *slots[i] = AddImage(star, "ui_star_full");
    // The full star shares its place with the empty one and starts hidden, so the empty star is
    // what shows until it is switched on. The shake list takes the empty star's box, not the full
    // one's.
    star->gameObject().SetActive(false);
    win->shakeObjs.push_back(empty);
  }
  auto* best = Box("BestScore", content, {0.5f, 0.5f}, {0, -40}, {700, 100});
  win->txtScoreWin = AddPanelText(best, Tr("Score"), 64);
  // The label is built with the word alone, so the longest text it has to hold, the word with the
  // widest score, is declared separately.
  WidestText::Declare(win->txtScoreWin.Get()->gameObject(), {Tr("Score") + " " + HudLayout::WIDEST_SCORE});
  win->bestscore = &best->gameObject();

  // The callbacks capture a Ref instead of the raw pointer and look it up at each press; if it
  // yields null, the press does nothing.
  eng::Ref<UIPopupWin> ref(win);
  AddButton("BtnContinueWin", content, {0, -230}, {560, 170}, "ui_button_green", Tr("Continue"), [ref] {
    if (UIPopupWin* p = ref.Get()) p->BtnContinueWin();
  });
  AddButton("BtnReplayWin", content, {-180, -420}, {300, 140}, "ui_button_blue", Tr("Replay"), [ref] {
    if (UIPopupWin* p = ref.Get()) p->BtnReplayWin();
  });
  AddButton("BtnExitWin", content, {180, -420}, {300, 140}, "ui_button_red", Tr("Exit"), [ref] {
    if (UIPopupWin* p = ref.Get()) p->BtnExitWin();
  });
  // Continue spans x -280 to 280 and y -315 to -145, so this tip lies on it. Move the two
  // together.
  win->fingerUI = Finger(content, {215, -215});  // the right end of Continue
  // The enum value is the registry index, so a builder fills just its own popup's slot.
  popups.uIPopupBases[static_cast<int>(PopupController::ShowPopup::WIN)] = win;
}

void BuildLose(eng::GameObject* safe, PopupController& popups) {
  auto* lose = PopupRoot<UIPopupLose>("UIPopupLose", safe, Tr("LevelFailed").c_str(), nullptr);
  eng::GameObject* content = &lose->popupContent.Get()->gameObject();
  auto* warn = Box("Warning", content, {0.5f, 0.5f}, {0, 220}, {760, 120});
  LifeWarningText::Attach(AddPanelText(warn, Tr(LifeWarningText::LOSE_KEY), 56));
  auto* heart = Box("Heart", content, {0.5f, 0.5f}, {0, 60}, {180, 180});
  AddImage(heart, "ui_heart");
  eng::Ref<UIPopupLose> ref(lose);
  // Shared by the exit buttons of both groups below, so leaving takes the same path with or
  // without the video offer.
  auto exitLose = [ref] {
    if (UIPopupLose* p = ref.Get()) p->BtnExitLose();
  };

  // This group and the one below each stretch over the whole panel, so their children use the same
  // centre-based positions as the panel's own. Both are left switched on here, and the popup
  // receives a reference to each.
  auto* withVideo = eng::RectTransform::Create("ObjVideoLose", content);
  withVideo->Stretch();
  AddButton("BtnRetryRewardLose", &withVideo->gameObject(), {0, -170}, {620, 170}, "ui_button_green",
            Tr("Extra10Bubbles"), [ref] {
              if (UIPopupLose* p = ref.Get()) p->BtnRetryRewardLose();
            });
  AddButton("BtnExitLose", &withVideo->gameObject(), {0, -380}, {420, 140}, "ui_button_red", Tr("GiveUp"), exitLose);
  lose->objVideoLose = &withVideo->gameObject();

  auto* noVideo = eng::RectTransform::Create("ObjNovideoLose", content);
  noVideo->Stretch();
  // Despite its name, this button is captioned Exit and runs the exit handler.
  AddButton("BtnRetryLose", &noVideo->gameObject(), {0, -250}, {560, 170}, "ui_button_blue", Tr("Exit"), exitLose);
  lose->objNovideoLose = &noVideo->gameObject();

  // The right ends of Exit (without the continue) and of the continue button.
  const eng::Vec2 exitAt = FingerAt({200, -240});
  const eng::Vec2 continueAt = FingerAt({230, -160});
  // Index 0 is the exit position and index 1 the continue one. They hold box centres, not
  // fingertips: {226, -288} and {256, -208}. The finger built next starts at index 0.
  lose->fingerPos = {eng::Vec3{exitAt.x, exitAt.y, 0}, eng::Vec3{continueAt.x, continueAt.y, 0}};
  lose->fingerUI = Finger(content, {200, -240});
  popups.uIPopupBases[static_cast<int>(PopupController::ShowPopup::LOSE)] = lose;
}

void BuildOutOfMove(eng::GameObject* safe, PopupController& popups) {
  auto* oom = PopupRoot<UIPopupOutOfMove>("UIPopupOutOfMove", safe, Tr("OutOfMoves").c_str(), nullptr);
  eng::GameObject* content = &oom->popupContent.Get()->gameObject();
  auto* desc = Box("Description", content, {0.5f, 0.5f}, {0, 200}, {760, 160});
  oom->txtDescriptionOOM = AddPanelText(desc, Tr("Extra10Bubbles"), 60);
  eng::Ref<UIPopupOutOfMove> ref(oom);

  auto* withVideo = eng::RectTransform::Create("ObjVideo", content);
  withVideo->Stretch();
  auto* adView = AddButton("Button_AdView", &withVideo->gameObject(), {0, -60}, {620, 170}, "ui_button_green",
                           Tr("WatchVideo"), [ref] {
                             if (UIPopupOutOfMove* p = ref.Get()) p->Button_AdView();
                           });
  // The button's own caption serves as the price text. AddButton returns the button's rectangle,
  // so the label has to be fetched from its children.
  oom->txtPriceVideo = adView->gameObject().GetComponentInChildren<eng::Text>();
  oom->objVideo = &withVideo->gameObject();
  auto* noVideo = eng::RectTransform::Create("ObjNovideo", content);
  noVideo->Stretch();
  // Has the same place and size as the video button, so the main button does not shift between the
  // two groups.
  auto* playOn = AddButton("Button_PlayOn", &noVideo->gameObject(), {0, -60}, {620, 170}, "ui_button_blue",
                           Tr("Continue"), [ref] {
                             if (UIPopupOutOfMove* p = ref.Get()) p->Button_PlayOn();
                           });
  oom->txtPriceNoVideo = playOn->gameObject().GetComponentInChildren<eng::Text>();
  oom->objNovideo = &noVideo->gameObject();
  // Belongs to the panel itself, not to either group, so switching the groups leaves it in place.
  AddButton("Button_GiveUp", content, {0, -330}, {420, 140}, "ui_button_red", Tr("GiveUp"), [ref] {
    if (UIPopupOutOfMove* p = ref.Get()) p->Button_GiveUp();
  });
  auto* notice = Box("TxtEnoughCoins", content, {0.5f, 0.5f}, {0, 80}, {760, 90});
  AddPanelText(notice, Tr("NotEnoughCoins"), 54);
  notice->gameObject().SetActive(false);
  // The popup gets the notice's box, so switching that object on or off takes the label inside
  // with it.
  oom->txtEnoughCoins = notice;
  popups.uIPopupBases[static_cast<int>(PopupController::ShowPopup::OOM)] = oom;
}

void BuildMoreLive(eng::GameObject* safe, PopupController& popups) {
  auto* more = PopupRoot<UIPopupMoreLive>("UIPopupMoreLive", safe, Tr("MoreLives").c_str(), nullptr);
  eng::GameObject* content = &more->popupContent.Get()->gameObject();
  auto* heart = Box("Heart", content, {0.5f, 0.5f}, {0, 150}, {220, 220});
  AddImage(heart, "ui_heart");
  eng::Ref<UIPopupMoreLive> ref(more);

  auto* withVideo = eng::RectTransform::Create("ObjVideoMoreLive", content);
  withVideo->Stretch();
  AddButton("WatchVideo", &withVideo->gameObject(), {0, -150}, {620, 170}, "ui_button_green", Tr("WatchVideo"),
            [ref] {
              if (UIPopupMoreLive* p = ref.Get()) p->WatchVideo();
            });
  auto* price1 = Box("TxtPriceLive_1", &withVideo->gameObject(), {0.5f, 0.5f}, {0, -20}, {300, 80});
  more->txtPriceLive_1 = AddPanelText(price1, "", 56);
  more->objVideoMoreLive = &withVideo->gameObject();
  // This group holds a price label and no button, at the same spot as the label in the video
  // group.
  auto* noVideo = eng::RectTransform::Create("ObjNoVideoMoreLive", content);
  noVideo->Stretch();
  auto* price2 = Box("TxtPriceLive_2", &noVideo->gameObject(), {0.5f, 0.5f}, {0, -20}, {300, 80});
  more->txtPriceLive_2 = AddPanelText(price2, "", 56);
  more->objNoVideoMoreLive = &noVideo->gameObject();
  // Sits outside both groups, so the popup can be closed whichever one is showing.
  AddButton("BtnClose", content, {0, -380}, {420, 140}, "ui_button_red", Tr("Exit"), [ref] {
    if (UIPopupMoreLive* p = ref.Get()) p->HidePopup();
  });
  popups.uIPopupBases[static_cast<int>(PopupController::ShowPopup::MORE_LIVE)] = more;
}

}  // namespace

void BuildEndLevelCanvases(PopupController& popups, Map* map) {
  // The canvas root stays active, since hiding is done on each popup's own root; that lets the
  // four popups share one canvas.
  auto* root = eng::RectTransform::Create("EndLevelCanvas", nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = END_LEVEL_ORDER;
  // The popups are parented to this panel, not to the canvas, so their layout follows the safe
  // area.
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  safe->gameObject().AddComponent<eng::SafeAreaPanel>();
  BuildWin(&safe->gameObject(), popups, map);
  BuildLose(&safe->gameObject(), popups);
  BuildOutOfMove(&safe->gameObject(), popups);
  BuildMoreLive(&safe->gameObject(), popups);
}

}  // namespace game
