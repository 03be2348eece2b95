/*
 * Swaps the lose popup for the more-lives popup and back, using named triggers that either slide
 * this popup or switch the lose popup's object. The two are not on screen together: showing hides
 * the lose popup first and slides in timeHidePopup later, and hiding runs the same steps in
 * reverse. A watched video refills the lives and then closes through the same hide.
 */
#include "game/screens/UIPopupMoreLive.h"

#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

void SetActive(const eng::Ref<eng::GameObject>& ref, bool on) {
  if (eng::GameObject* obj = ref.Get()) obj->SetActive(on);
}

}  // namespace

// The lose popup is looked up on each call. If there is no controller or no registered lose popup,
// "hidelose" and "showlose" just record their name.
void UIPopupMoreLive::Trigger(const std::string& name) {
  lastTrigger = name;
  PopupController* controller = popupController ? popupController : PopupController::instance;
  UIPopupBase* lose = controller ? controller->GetPopup(PopupController::ShowPopup::LOSE) : nullptr;
  if (name == "showPopupMoreLive") SlideIn();
  else if (name == "hidePopupMoreLive") SlideOut();
  else if (name == "hidelose" && lose) lose->gameObject().SetActive(false);
  else if (name == "showlose" && lose) lose->gameObject().SetActive(true);
}

void UIPopupMoreLive::ShowPopup() {
  if (!popupController) popupController = PopupController::instance;
  MainAudio::Play(TypeAudio::ui_popup_open);
  Trigger("hidelose");
  const std::string price = std::to_string(GameDefine::refill_lives_price_value);
  const bool video = QB_AdManager::IsVideoLoaded();
  // The price goes to the label of the layout about to be shown; the other label keeps its text.
  if (eng::Text* t = (video ? txtPriceLive_1 : txtPriceLive_2).Get()) t->text = price;
  SetActive(objVideoMoreLive, video);
  SetActive(objNoVideoMoreLive, !video);
  eng::Ref<UIPopupMoreLive> self(this);
  // The controller's current popup becomes MORE_LIVE when the slide in starts, not when ShowPopup
  // is called.
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupMoreLive* popup = self.Get();
    if (!popup) return;
    if (popup->popupController)
      popup->popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::MORE_LIVE);
    popup->Trigger("showPopupMoreLive");
  });
  EventTracking::SetScreenView("MoreLivesPopup");
}

void UIPopupMoreLive::HidePopup() {
  // The slide out plays the close sound.
  Trigger("hidePopupMoreLive");
  eng::Ref<UIPopupMoreLive> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupMoreLive* popup = self.Get();
    if (!popup) return;
    if (popup->popupController)
      popup->popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::LOSE);
    popup->Trigger("showlose");
  });
}

void UIPopupMoreLive::WatchVideo() {
  GameManager::ResetVideoFlag();
  // Set after the reset, so that the reset cannot clear it again.
  GameManager::showReFillVideoLose = true;
  if (QB_AdManager::ads) QB_AdManager::ads->ShowVideo("get_more_lives", {});
}

void UIPopupMoreLive::RewardLive() {
  // Sets the count to the maximum rather than adding to it, so the number of lives left before
  // does not matter.
  Settings::SetLives(Settings::GetMaxLive());
  HidePopup();
}

}  // namespace game
