/*
 * Runs the lost-level popup, which offers either a continue for a video or the way out to level
 * select. ShowPopup decides on the offer, logs the loss and schedules the slide-in and the finger
 * hint under this popup's owner key. `onHidePopup` and `exiting_` keep the hide and the exit from
 * running twice. RewadVideoLose grants the continue, while BtnExitLose charges the life and
 * changes scene once the slide has had its time.
 */
#include "game/screens/UIPopupLose.h"


#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/Map.h"
#include "game/play/HandleTop.h"
#include "game/screens/LevelSelectScene.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

Map* SceneMap() { return MainObjControl::main ? MainObjControl::main->map.Get() : nullptr; }

void SetActive(const eng::Ref<eng::GameObject>& ref, bool on) {
  if (eng::GameObject* obj = ref.Get()) obj->SetActive(on);
}

}  // namespace

// Replaces the base show without calling it: the panel and the opening sound come from the delayed
// call below. Both flags are cleared first, so that the same popup can be shown again after a
// hide.
void UIPopupLose::ShowPopup() {
  if (!popupController) popupController = PopupController::instance;
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::LOSE);
  onHidePopup = false;
  exiting_ = false;

  const Map* map = SceneMap();
  const bool continueUsed = map && map->getRetryReward;
  const bool forced = popupController && popupController->forceGameOver;
  // A continue needs a loaded video, no earlier continue on this map and no forced game over.
  // Without a map it counts as unused. Exactly one of the two layouts is switched on.
  continueOffered_ = QB_AdManager::IsVideoLoaded() && !continueUsed && !forced;
  SetActive(objVideoLose, continueOffered_);
  SetActive(objNovideoLose, !continueOffered_);

  eng::Ref<UIPopupLose> self(this);
  const std::uint64_t owner = OwnerKey();
  // Deferred even with a delay of 0, so the slide starts from a delayed call and not inside
  // ShowPopup; the popup is checked again there because it may be gone.
  eng::DelayedCalls::After(
      0,
      [self] {
        UIPopupLose* popup = self.Get();
        if (!popup) return;
        MainAudio::Play(TypeAudio::ui_popup_open);
        if (popup->popupController) SetActive(popup->popupController->panelPopup, true);
        popup->SlideIn();
      },
      {.owner = owner});

  if (MainAudio::main) MainAudio::main->StopBgMusic();
  MainAudio::Play(TypeAudio::ui_popup_lose);
  if (popupController) popupController->LogDuration("game_scene_level_lose_duration");
  EventTracking::LogEventGameLose(Settings::GetLevel(), GameDefine::USE_BOOSTER_COUNT,
                                  popupController ? popupController->PlaySeconds() : 0, GameDefine::START_NUMBER_SHOTS,
                                  GameDefine::NUMBER_SHOTS, HandleTop::handleTop ? HandleTop::handleTop->score : 0,
                                  "");

  eng::DelayedCalls::After(
      FINGER_AFTER,
      [self] {
        UIPopupLose* popup = self.Get();
        // The hint is still pending while the popup slides out, since owned calls are cancelled
        // only after the slide; onHidePopup stops it from appearing in that time.
        if (!popup || !popup->gameObject().ActiveInHierarchy() || popup->onHidePopup) return;
        if (eng::GameObject* finger = popup->fingerUI.Get()) {
          // A UI element is placed by its anchored position; its transform's local position is not drawn.
          const eng::Vec3 at = popup->fingerPos[popup->continueOffered_ ? 1 : 0];
          if (auto* rt = finger->GetComponent<eng::RectTransform>()) rt->anchoredPosition = {at.x, at.y};
          finger->SetActive(true);
        }
      },
      {.owner = owner});
}

void UIPopupLose::HidePopup() {
  if (onHidePopup) return;
  onHidePopup = true;
  SetActive(fingerUI, false);
  SlideOut();
  CancelOwnedCallsAfterHide();
}

void UIPopupLose::BtnRetryRewardLose() {
  // Ignored once the popup is closing, so no video is requested for a level being left.
  if (exiting_ || onHidePopup) return;
  MainAudio::Play(TypeAudio::Button);
  GameManager::ResetVideoFlag();
  // Set after the reset, so the flag for this request is the one that stands.
  GameManager::showRetryVideo = true;
  if (QB_AdManager::ads) QB_AdManager::ads->ShowVideo("get_10_bubbles", {});
}

void UIPopupLose::RewadVideoLose() {
  // Marks the continue as used before the reward is given; the next ShowPopup on this map reads it
  // and offers no second one.
  if (Map* map = SceneMap()) map->getRetryReward = true;
  if (PopupController* controller = popupController ? popupController : PopupController::instance)
    controller->RewardOutOfMove();
}

void UIPopupLose::BtnExitLose() {
  if (exiting_) return;
  // Set before anything else, so a second press during the slide cannot charge another life or
  // load the scene twice.
  exiting_ = true;
  // A continue asked for but never rewarded leaves its flag behind; the next level must not start on it.
  GameManager::ResetVideoFlag();
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  HidePopup();
  // The level's life, once; unlimited lives cost nothing (the lives handler decides).
  if (Map* map = SceneMap()) map->ChargeLevelLife();
  else LiveHandler::MinusLive();

  // Read now and captured by value, so the delayed call does not depend on the map still being
  // there.
  const Map* map = SceneMap();
  const bool continueUsed = map && map->getRetryReward;
  eng::Ref<UIPopupLose> self(this);
  // Made without an owner on purpose of order: HidePopup has already scheduled the cancelling of
  // this popup's owned calls for the same delay, and an owned exit could be cancelled with them.
  eng::DelayedCalls::After(timeHidePopup, [self, continueUsed] {
    UIPopupLose* popup = self.Get();
    if (!popup) return;
    PopupController* controller = popup->popupController;
    if (controller) {
      controller->showPopup = static_cast<std::int32_t>(PopupController::ShowPopup::NONE);
      SetActive(controller->panelPopup, false);
    }
    Settings::retryOnLose = true;
    // The interstitial is skipped when a continue was used on this level or the controller has
    // openLoseAds set; level select is loaded either way.
    if (!continueUsed && !(controller && controller->openLoseAds) && QB_AdManager::ads)
      QB_AdManager::ads->ShowIntertitial(false, {}, "exit_lose");
    LoadSceneFromPopup(LEVEL_SELECT_SCENE);
  });
}

}  // namespace game
