/*
 * Offers a video or giving up when the moves run out, with the layout chosen by whether a video is
 * loaded. Showing turns on the controller's shared panel and slides in; both ways of closing slide
 * out and turn the panel off after timeHidePopup. Giving up then goes on to the lose popup, while
 * a plain hide stops there. A separate notice fades in and out on its own tweens, guarded by
 * showText.
 */
#include "game/screens/UIPopupOutOfMove.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameManager.h"
#include "game/screens/PopupController.h"

namespace game {
namespace {

// Seconds for the notice: 0.25 in + 1 held + 0.5 out, so showText blocks a new one for 1.75 s.
constexpr float NOTICE_IN = 0.25f;
constexpr float NOTICE_HOLD = 1.0f;
constexpr float NOTICE_OUT = 0.5f;

void SetActive(const eng::Ref<eng::GameObject>& ref, bool on) {
  if (eng::GameObject* obj = ref.Get()) obj->SetActive(on);
}

}  // namespace

void UIPopupOutOfMove::Trigger(const std::string& name) {
  lastTrigger = name;
  if (name == "showoutofmove") SlideIn();
  else if (name == "hideoutofmove") SlideOut();
}

void UIPopupOutOfMove::ShowPopup() {
  if (!popupController) popupController = PopupController::instance;
  if (popupController) {
    popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::OOM);
    SetActive(popupController->panelPopup, true);
  }
  if (GameManager::modeGame == GameManager::ModGame::Beat_The_Clock) {
    // Other modes leave the label's text as it is.
    if (eng::Text* t = txtDescriptionOOM.Get()) t->text = "20 extra seconds + Boost";
  }
  const bool video = QB_AdManager::IsVideoLoaded();
  SetActive(objVideo, video);
  SetActive(objNovideo, !video);
  Trigger("showoutofmove");
}

void UIPopupOutOfMove::HidePopup() {
  Trigger("hideoutofmove");
  eng::Ref<UIPopupOutOfMove> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    if (UIPopupOutOfMove* popup = self.Get(); popup && popup->popupController)
      SetActive(popup->popupController->panelPopup, false);
  });
}

void UIPopupOutOfMove::Button_AdView() {
  MainAudio::Play(TypeAudio::Button);
  GameManager::ResetVideoFlag();
  GameManager::showRetryVideo = true;
  if (QB_AdManager::ads) QB_AdManager::ads->ShowVideo("get_10_bubbles", {});
}

// Does not go through HidePopup, because one delayed call has to turn the panel off first and then
// open the lose popup. If no lose popup is registered, it ends with the panel off.
void UIPopupOutOfMove::Button_GiveUp() {
  MainAudio::Play(TypeAudio::Button);
  Trigger("hideoutofmove");
  eng::Ref<UIPopupOutOfMove> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupOutOfMove* popup = self.Get();
    if (!popup || !popup->popupController) return;
    SetActive(popup->popupController->panelPopup, false);
    if (popup->popupController->GetPopup(PopupController::ShowPopup::LOSE))
      popup->popupController->DoShowPopup(static_cast<std::int32_t>(PopupController::ShowPopup::LOSE));
  });
}

void UIPopupOutOfMove::AlphaText() {
  // A call while the notice is still running is ignored, so two fades never compete for the same
  // text.
  if (showText) return;
  eng::RectTransform* rt = txtEnoughCoins.Get();
  if (!rt) return;
  showText = true;
  rt->gameObject().SetActive(true);
  eng::Text* text = rt->gameObject().GetComponentInChildren<eng::Text>();
  if (!text) {
    // Releases the guard taken above; otherwise a notice without a text would block the later
    // ones.
    showText = false;
    return;
  }
  text->color.a = 0;
  eng::Ref<UIPopupOutOfMove> self(this);
  auto get = [text] { return text->color; };
  auto set = [text](eng::Color c) { text->color = c; };
  eng::Tween::Fade(&rt->gameObject(), get, set, 1.0f, NOTICE_IN).OnComplete([self, rt, get, set] {
    // The fade out is created when the fade in completes, and its delay is the hold. The guard is
    // released after the object is switched off, so the next notice starts from a hidden one.
    eng::Tween::Fade(&rt->gameObject(), get, set, 0.0f, NOTICE_OUT).SetDelay(NOTICE_HOLD).OnComplete([self, rt] {
      rt->gameObject().SetActive(false);
      if (UIPopupOutOfMove* popup = self.Get()) popup->showText = false;
    });
  });
}

}  // namespace game
