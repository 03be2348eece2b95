/*
 * Asks for a rating and then hands over to the win popup, whichever button was used. The star
 * buttons share one path that logs, opens the rating and records it, while closing skips those
 * steps. Both paths meet in LeaveToWin, and the click flag admits one of them at a time.
 */
#include "game/screens/UIPopupRate.h"

#include "engine/core/DelayedCall.h"
#include "engine/core/Routine.h"
#include "engine/core/Wiring.h"
#include "game/ads/QB_AdManager.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/PopupController.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"

namespace game {
namespace {

using Id = PopupController::ShowPopup;

}  // namespace

void UIPopupRate::ShowPopup() {
  UIPopupBase::ShowPopup();
  // Clears a latch that could remain from an earlier showing and would make the buttons dead.
  click = false;
  if (popupController) popupController->showPopup = static_cast<std::int32_t>(Id::RATE);
  SlideIn();
}

void UIPopupRate::HidePopup() {
  StartRoutine(CloseSound());
  if (click) return;
  click = true;
  MainAudio::Play(TypeAudio::Button);
  LeaveToWin();
}

void UIPopupRate::ButtonRate5Star() { Rate(true); }
// Differs from the five-star button just in the logged action, star_4; the rating is opened and
// recorded all the same.
void UIPopupRate::ButtonRateLowStar() { Rate(false); }

void UIPopupRate::Rate(bool fiveStars) {
  if (click) return;
  click = true;
  EventTracking::LogEventShowRate(fiveStars ? EventTracking::ShowRateAction::star_5 : EventTracking::ShowRateAction::star_4,
                                  EventTracking::ShowRateOpenBy::user);
  MainAudio::Play(TypeAudio::Button);
  MainAudio::Play(TypeAudio::popup_close);
  QB_AdManager::Rate();
  Settings::SetValueRate();
  LeaveToWin();
}

// The callers set click first. It is released after the slide out, right before the win popup
// opens, so presses during the slide do nothing.
void UIPopupRate::LeaveToWin() {
  SlideOut();
  eng::Ref<UIPopupRate> self(this);
  eng::DelayedCalls::After(timeHidePopup, [self] {
    UIPopupRate* popup = self.Get();
    if (!popup) return;
    popup->click = false;
    if (popup->popupController) popup->popupController->DoShowPopup(static_cast<std::int32_t>(Id::WIN));
  });
}

void UIPopupRate::DeclareWiring(eng::Wiring& w) const { w.Ref("popupContent", popupContent); }

}  // namespace game
