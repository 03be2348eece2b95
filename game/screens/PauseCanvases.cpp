#include "game/screens/PauseCanvases.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "engine/ui/Text.h"
#include "game/screens/CanvasParts.h"
#include "game/screens/HideWhileShown.h"
#include "game/screens/LifeWarningText.h"
#include "game/screens/PauseCtr.h"
#include "game/screens/PopupController.h"
#include "game/screens/UIPopupPolicy.h"
#include "game/screens/UIPopupQuitLevel.h"
#include "game/screens/UIPopupRate.h"
#include "game/screens/UIPopupSettings.h"

namespace game {
namespace {

using canvas::AddButton;
using canvas::AddImage;
using canvas::AddPanelText;
using canvas::AddPopup;
using canvas::Box;
using Id = PopupController::ShowPopup;

// The popups sit with the end-of-level ones, above the dimming panel.
constexpr int PAUSE_POPUP_ORDER = 110;
constexpr eng::Vec2 PANEL_SIZE{900, 1100};
constexpr eng::Vec2 SMALL_PANEL_SIZE{900, 900};
constexpr eng::Vec2 CLOSE_SIZE{110, 110};
constexpr int HEART_SLOTS = 5;

std::string Tr(const char* key) { return eng::Localization::Shared().GetLocalizeString(key); }

eng::GameObject* CanvasAt(const char* name, int order) {
  auto* root = eng::RectTransform::Create(name, nullptr);
  auto* canvas = root->gameObject().AddComponent<eng::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.0f;
  canvas->sortingOrder = order;
  auto* safe = eng::RectTransform::Create("SafeArea", &root->gameObject());
  safe->gameObject().AddComponent<eng::SafeAreaPanel>();
  return &safe->gameObject();
}

// An icon button: the sprite is the whole face.
eng::Image* AddIconButton(const char* name, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                          eng::Vec2 size, const char* sprite, std::function<void()> onClick) {
  auto* rt = Box(name, parent, anchor, pos, size);
  eng::Image* image = AddImage(rt, sprite, true);
  auto* button = rt->gameObject().AddComponent<eng::Button>();
  button->transition = eng::SelectableTransition::Scale;
  button->onClick.AddListener(std::move(onClick));
  return image;
}

// The close button sits on the panel's corner, clear of the title's line.
eng::Vec2 CloseCorner(eng::Vec2 panel) { return {panel.x / 2 - 40, panel.y / 2 - 40}; }

void BuildSettings(eng::GameObject* safe, PopupController& popups) {
  auto* settings = AddPopup<UIPopupSettings>("UIPopupSettings", safe, Tr("Settings"), PANEL_SIZE);
  eng::GameObject* content = &settings->popupContent.Get()->gameObject();
  eng::Ref<UIPopupSettings> ref(settings);
  settings->soundFxBtn = AddIconButton("BtnSound", content, {0.5f, 0.5f}, {-170, 230}, {190, 190}, "ui_sound_on", [ref] {
    if (UIPopupSettings* p = ref.Get()) p->ToggleSound(0);
  });
  settings->musicBtn = AddIconButton("BtnMusic", content, {0.5f, 0.5f}, {170, 230}, {190, 190}, "ui_music_on", [ref] {
    if (UIPopupSettings* p = ref.Get()) p->ToggleMusic(0);
  });
  AddPanelText(Box("SoundLabel", content, {0.5f, 0.5f}, {-170, 95}, {300, 70}), Tr("Sound"), 52);
  AddPanelText(Box("MusicLabel", content, {0.5f, 0.5f}, {170, 95}, {300, 70}), Tr("Music"), 52);
  AddButton("BtnReplaySetting", content, {-190, -80}, {320, 150}, "ui_button_blue", Tr("Replay"), [ref] {
    if (UIPopupSettings* p = ref.Get()) p->BtnReplaySetting();
  });
  AddButton("BtnHomeSetting", content, {190, -80}, {320, 150}, "ui_button_green", Tr("Home"), [ref] {
    if (UIPopupSettings* p = ref.Get()) p->BtnHomeSetting();
  });
  AddButton("BtnPolicy", content, {0, -290}, {560, 130}, "ui_button_blue", Tr("Privacy"), [ref] {
    if (UIPopupSettings* p = ref.Get()) p->OpenPolicyWeb();
  });
  AddIconButton("BtnClose", content, {0.5f, 0.5f}, CloseCorner(PANEL_SIZE), CLOSE_SIZE, "ui_close", [ref] {
    if (UIPopupSettings* p = ref.Get()) p->HidePopup();
  });
  popups.uIPopupBases[static_cast<int>(Id::SETTING)] = settings;
}

void BuildQuitLevel(eng::GameObject* safe, PopupController& popups) {
  auto* quit = AddPopup<UIPopupQuitLevel>("UIPopupQuitLevel", safe, Tr("QuitLevel"), PANEL_SIZE);
  eng::GameObject* content = &quit->popupContent.Get()->gameObject();
  auto* row = Box("HeartContent", content, {0.5f, 0.5f}, {0, 180}, {HEART_SLOTS * 140.0f, 160});
  quit->heartContent = row;
  for (int i = 0; i < HEART_SLOTS; ++i) {
    auto* heart = Box("Heart", &row->gameObject(), {0.5f, 0.5f}, {(i - (HEART_SLOTS - 1) / 2.0f) * 140.0f, 0},
                      {120, 120});
    quit->heartImgs.push_back(AddImage(heart, "ui_heart"));
  }
  LifeWarningText::Attach(
      AddPanelText(Box("Warning", content, {0.5f, 0.5f}, {0, 0}, {760, 140}), Tr(LifeWarningText::LOSE_KEY), 54));
  eng::Ref<UIPopupQuitLevel> ref(quit);
  quit->quitBtn = AddButton("BtnQuitLevel", content, {-190, -260}, {320, 150}, "ui_button_red", Tr("Quit"), [ref] {
    if (UIPopupQuitLevel* p = ref.Get()) p->BtnQuitLevel();
  });
  AddButton("BtnPlayOnQuitLevel", content, {190, -260}, {320, 150}, "ui_button_green", Tr("PlayOn"), [ref] {
    if (UIPopupQuitLevel* p = ref.Get()) p->BtnPlayOnQuitLevel();
  });
  popups.uIPopupBases[static_cast<int>(Id::QUIT_LEVEL)] = quit;
}

void BuildRate(eng::GameObject* safe, PopupController& popups) {
  auto* rate = AddPopup<UIPopupRate>("UIPopupRate", safe, Tr("RateUs"), PANEL_SIZE);
  eng::GameObject* content = &rate->popupContent.Get()->gameObject();
  AddPanelText(Box("Question", content, {0.5f, 0.5f}, {0, 240}, {760, 160}), Tr("RateText"), 56);
  for (int i = 0; i < 5; ++i)
    AddImage(Box("Star", content, {0.5f, 0.5f}, {(i - 2) * 140.0f, 70}, {120, 120}), "ui_star_full");
  eng::Ref<UIPopupRate> ref(rate);
  AddButton("ButtonRate5Star", content, {0, -120}, {600, 150}, "ui_button_green", Tr("Rate5"), [ref] {
    if (UIPopupRate* p = ref.Get()) p->ButtonRate5Star();
  });
  AddButton("ButtonRateLowStar", content, {0, -300}, {600, 130}, "ui_button_blue", Tr("RateLow"), [ref] {
    if (UIPopupRate* p = ref.Get()) p->ButtonRateLowStar();
  });
  AddIconButton("BtnClose", content, {0.5f, 0.5f}, CloseCorner(PANEL_SIZE), CLOSE_SIZE, "ui_close", [ref] {
    if (UIPopupRate* p = ref.Get()) p->HidePopup();
  });
  popups.uIPopupBases[static_cast<int>(Id::RATE)] = rate;
}

void BuildPolicy(eng::GameObject* safe, PopupController& popups) {
  auto* policy = AddPopup<UIPopupPolicy>("UIPopupPolicy", safe, Tr("Privacy"), SMALL_PANEL_SIZE);
  eng::GameObject* content = &policy->popupContent.Get()->gameObject();
  // Below the title with a margin of its own.
  eng::Text* body = AddPanelText(Box("PolicyText", content, {0.5f, 0.5f}, {0, -70}, {760, 540}), Tr("PrivacyText"), 40);
  body->vAlign = eng::VAlign::Top;
  eng::Ref<UIPopupPolicy> ref(policy);
  AddIconButton("BtnClose", content, {0.5f, 0.5f}, CloseCorner(SMALL_PANEL_SIZE), CLOSE_SIZE, "ui_close", [ref] {
    if (UIPopupPolicy* p = ref.Get()) p->HidePopup();
  });
  popups.uIPopupBases[static_cast<int>(Id::POLICY)] = policy;
}

// The pause bar made by BuildPopupCanvas gets its buttons: sound and music switches and the home button.
void WirePauseBar(PopupController& popups) {
  eng::GameObject* bar = popups.panelPause.Get();
  if (!bar) return;
  const bool wasActive = bar->ActiveSelf();
  bar->SetActive(false);
  auto* toggles = bar->AddComponent<PauseCtr>();
  eng::Ref<PauseCtr> ref(toggles);
  eng::Ref<PopupController> pc(&popups);
  struct Slot {
    eng::RectTransform* rt;
    std::function<void()> onClick;
  };
  const Slot slots[3] = {
      {popups.tgSound.Get(), [ref] { if (PauseCtr* p = ref.Get()) p->ToggleSound(0); }},
      {popups.tgMusic.Get(), [ref] { if (PauseCtr* p = ref.Get()) p->ToggleMusic(0); }},
      {popups.btnHome.Get(), [pc] { if (PopupController* p = pc.Get()) p->BtnHome(); }},
  };
  for (const Slot& slot : slots) {
    if (!slot.rt) continue;
    if (eng::Image* image = slot.rt->gameObject().GetComponent<eng::Image>()) image->raycastTarget = true;
    auto* button = slot.rt->gameObject().AddComponent<eng::Button>();
    button->transition = eng::SelectableTransition::Scale;
    button->onClick.AddListener(slot.onClick);
  }
  if (popups.tgSound) toggles->soundImage = popups.tgSound.Get()->gameObject().GetComponent<eng::Image>();
  if (popups.tgMusic) toggles->musicImage = popups.tgMusic.Get()->gameObject().GetComponent<eng::Image>();
  bar->SetActive(wasActive);
}

// The pause bar opens on the top bar itself, from under the pause button along the bar's left end (its buttons
// slide out from under it), so it covers none of the grid below the bar; on the bar's canvas it follows the bar
// on every screen shape, and a popup opened from it dims it. Its left end lies under the pause button, which is
// drawn above it.
constexpr float PAUSE_BAR_LEFT = 30.0f;

void HangPauseBar(PopupController& popups, eng::GameObject* topBar) {
  eng::GameObject* bar = popups.panelPause.Get();
  auto* rt = bar ? bar->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return;
  bar->transform().SetParent(topBar, false);
  rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
  rt->anchoredPosition = {PAUSE_BAR_LEFT + rt->sizeDelta.x / 2, 0};
}

void BuildButtons(PopupController& popups, eng::GameObject* topBar) {
  eng::Ref<PopupController> pc(&popups);
  // Both sit in the free left end of the top bar, on the bar itself so that they keep to it on every screen
  // shape; the pause bar opens below them. The popups' canvases lie above the bar's, so an open popup covers
  // them and takes their presses.
  AddIconButton("BtnPause", topBar, {0.0f, 0.5f}, {80, 0}, {100, 100}, "ui_pause", [pc] {
    if (PopupController* p = pc.Get()) p->BtnPause();
  });
  eng::Image* settings = AddIconButton("BtnSetting", topBar, {0.0f, 0.5f}, {200, 0}, {100, 100}, "ui_settings", [pc] {
    if (PopupController* p = pc.Get()) p->ShowSettingPopup();
  });
  // The open pause bar lies where the settings button is: the button gives way to it.
  if (eng::GameObject* bar = popups.panelPause.Get()) {
    const bool wasActive = bar->ActiveSelf();
    bar->SetActive(false);
    bar->AddComponent<HideWhileShown>()->other = &settings->gameObject();
    bar->SetActive(wasActive);
  }
}

}  // namespace

void BuildPauseCanvases(PopupController& popups, eng::GameObject* topBar) {
  eng::GameObject* safe = CanvasAt("PauseCanvas", PAUSE_POPUP_ORDER);
  BuildSettings(safe, popups);
  BuildQuitLevel(safe, popups);
  BuildRate(safe, popups);
  BuildPolicy(safe, popups);
  WirePauseBar(popups);
  if (topBar) {
    HangPauseBar(popups, topBar);
    BuildButtons(popups, topBar);
  }
}

}  // namespace game
